#pragma once
// The files of the saves in progress (temporaries, and new files not yet
// whole), kept where the console's interrupt handler, which Windows runs on a
// thread of its own, can find and remove them.

#include <string>

namespace platform::windows::live_temporaries {

// Every step that makes, writes, completes or removes such a file runs inside
// a WriteStep; the interrupt handler first takes stopWriters(), which waits
// for the steps under way and lets no new one begin, so no thread is between
// making a file and recording it, nor writes on into a file just deleted.
// Steps never nest.
class WriteStep {
public:
    WriteStep();
    ~WriteStep();
    WriteStep(const WriteStep&) = delete;
    WriteStep& operator=(const WriteStep&) = delete;
};
// Holds every later write step back, for good: the program ends after it.
void stopWriters() noexcept;

// Records a file; returns its ticket for remove().
int add(const std::wstring& path);
void remove(int ticket);
// Deletes every recorded file (they are opened with delete sharing, so this
// works while they are still being written).
void deleteAll() noexcept;

} // namespace platform::windows::live_temporaries
