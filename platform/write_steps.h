#pragma once
// The steps of the saves in progress, as the interrupt cleanup waits for
// them. Every step that makes, writes, completes or removes a file of a save
// (a temporary, or a new file not yet whole) runs inside a WriteStep; the
// cleanup first calls stopWriters(), which waits for the steps under way to
// end and lets no new one begin. So when it removes the files recorded for
// it, no thread is between making a file and recording it, and none writes
// on into a file just removed.

namespace platform::write_steps {

// One step of a save. Steps never nest: a thread holds at most one at a time.
class WriteStep {
public:
    WriteStep();
    ~WriteStep();
    WriteStep(const WriteStep&) = delete;
    WriteStep& operator=(const WriteStep&) = delete;
};

// Waits for the write steps under way and holds every later one back, for
// good: the program ends after it. Not for a signal handler.
void stopWriters() noexcept;

} // namespace platform::write_steps
