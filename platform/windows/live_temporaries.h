#pragma once
// The files of the saves in progress (temporaries, and new files not yet
// whole), kept where the console's interrupt handler, which Windows runs on a
// thread of its own, can find and remove them; recorded and removed inside
// write steps (write_steps.h).

#include <string>

namespace platform::windows::live_temporaries {

// Records a file; returns its ticket for remove().
int add(const std::wstring& path);
void remove(int ticket);
// Deletes every recorded file (they are opened with delete sharing, so this
// works while they are still being written).
void deleteAll() noexcept;

} // namespace platform::windows::live_temporaries
