/*
 * Accepts every name: nothing is refused here, whatever the text.
 */
#include "platform/system_names.h"

namespace platform {

bool systemRefusesName(std::string_view)
{
    return false;
}

} // namespace platform
