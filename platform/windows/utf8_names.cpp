#include "platform/utf8_names.h"

namespace platform {

// The archive reader takes names in UTF-8 from the library's own wide form on
// Windows; there is no thread locale to change.
Utf8Names::Utf8Names() = default;
Utf8Names::~Utf8Names() = default;

} // namespace platform
