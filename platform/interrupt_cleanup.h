#pragma once
// For programs that run to the end on their own (the batch command): when the
// program is interrupted (SIGINT, SIGTERM), the temporary files of the saves in
// progress are removed first, then the program ends as the interruption asks.

namespace platform {

void removeTemporariesOnInterrupt();

} // namespace platform
