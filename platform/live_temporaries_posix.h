#pragma once
// The files of the saves in progress (temporaries, and new files not yet
// whole), kept where the interrupt cleanup finds them: a fixed table of
// (folder descriptor, name) slots with atomic flags, so removing them needs
// no allocation.
//
// Every step that makes, writes, completes or removes such a file runs inside
// a WriteStep; the cleanup first takes stopWriters(), which waits for the
// steps under way to end and lets no new one begin. So when it removes what
// the table holds, no thread is between making a file and recording it, and
// none writes on into a file the cleanup has just removed.

namespace platform::live_temporaries {

// Room for any file name the system allows, and its terminating zero.
inline constexpr int kNameSize = 256;

// One step of a save. Steps never nest: a thread holds at most one at a time.
class WriteStep {
public:
    WriteStep();
    ~WriteStep();
    WriteStep(const WriteStep&) = delete;
    WriteStep& operator=(const WriteStep&) = delete;
};

// Records a file about to be made, inside the WriteStep that makes it; returns
// its slot, or -1 when the table is full (the file must then not be made).
int add(int folder, const char* name);
void remove(int slot);

// Waits for the write steps under way and holds every later one back, for
// good: the program ends after it. Not for a signal handler.
void stopWriters() noexcept;
// Unlinks every recorded file; lock-free.
void unlinkAll() noexcept;

} // namespace platform::live_temporaries
