#include "platform/local_time.h"

namespace platform {

// Windows' C library reads its zone once; nothing to settle.
void settleLocalTimeZone() {}

} // namespace platform
