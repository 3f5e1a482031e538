#pragma once
// The files of the saves in progress (temporaries, and new files not yet
// whole), kept where the interrupt cleanup finds them: a fixed table of
// (folder descriptor, name) slots with atomic flags, so removing them needs
// no allocation. Recorded and removed inside write steps (write_steps.h).

namespace platform::live_temporaries {

// Room for any file name the system allows, and its terminating zero.
inline constexpr int kNameSize = 256;

// Records a file about to be made, inside the WriteStep that makes it; returns
// its slot, or -1 when the table is full (the file must then not be made).
int add(int folder, const char* name);
void remove(int slot);

// Unlinks every recorded file; lock-free.
void unlinkAll() noexcept;

} // namespace platform::live_temporaries
