#pragma once
// The files of the saves in progress (temporaries, and new files not yet whole), kept where a signal handler can
// find them: a fixed table of (folder descriptor, name) slots, written and
// read with atomic flags only, so removing them is async-signal-safe.

namespace platform::live_temporaries {

// Room for any file name the system allows, and its terminating zero.
inline constexpr int kNameSize = 256;

// Records a temporary; returns its slot, or -1 when the table is full (the
// save then goes on unrecorded).
int add(int folder, const char* name);
void remove(int slot);
// Unlinks every recorded temporary. Safe inside a signal handler.
void unlinkAll() noexcept;

} // namespace platform::live_temporaries
