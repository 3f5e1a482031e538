#pragma once
// For programs that run to the end on their own (the batch command): when the
// program is interrupted (SIGINT, SIGTERM), the temporary files of the saves in
// progress are removed first, then the program ends as the interruption asks.

namespace platform {

void removeTemporariesOnInterrupt();

// Whether a live line (the progress line) stands on standard error now: an
// interruption then erases it too, so the shell's next prompt starts on a
// clean line.
void setLiveLineShown(bool shown);

} // namespace platform
