#include "platform/local_time.h"

#include <cstdlib>
#include <ctime>

namespace platform {

void settleLocalTimeZone()
{
    // ":/etc/localtime" is the zone the C library takes when TZ is unset.
    if (std::getenv("TZ") == nullptr) {
        ::setenv("TZ", ":/etc/localtime", 0);
        ::tzset();
    }
}

} // namespace platform
