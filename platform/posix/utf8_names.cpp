#include "platform/utf8_names.h"

#include <locale.h>

namespace platform {
namespace {

// Made once and kept: a locale object costs an allocation and a file lookup.
locale_t utf8Locale()
{
    static const locale_t made = [] {
        locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
        return utf8 != nullptr ? utf8 : ::newlocale(LC_CTYPE_MASK, "C.utf8", nullptr);
    }();
    return made;
}

} // namespace

Utf8Names::Utf8Names()
{
    if (const locale_t utf8 = utf8Locale())
        saved_ = ::uselocale(utf8);
}

Utf8Names::~Utf8Names()
{
    if (saved_ != nullptr)
        ::uselocale(static_cast<locale_t>(saved_));
}

} // namespace platform
