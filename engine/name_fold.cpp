/*
 * Folds a name character by character into UTF-16 units for matching. fold() decodes the UTF-8 and
 * hands each character to foldOne(), which answers ASCII directly and looks the rest up in the
 * included range table. The first unknown character ends the work with false.
 */
#include "engine/name_fold.h"

#include "engine/page_text.h"
#include "platform/utf8.h"

#include <cstdint>

namespace name_fold {
namespace {

// A half-open range of code points; row is where first stands in kFoldUnits. With first 0x100 and
// row 10, 0x102 uses row 12.
struct FoldRange {
    std::uint32_t first;
    std::uint32_t end;
    std::size_t row;
};

#include "engine/name_fold_table.inc"

// The folded form of one character: false when the table does not know it.
bool foldOne(std::uint32_t codePoint, std::u16string& out)
{
    if (codePoint < 0x80) {
        out.push_back(static_cast<char16_t>(codePoint >= 'A' && codePoint <= 'Z' ? codePoint + 32 : codePoint));
        return true;
    }
    // Shown (and typed, when copied from the page) as the replacement character.
    if (codePoint == 0xFFFD) {
        out.push_back(u'\uFFFD');
        return true;
    }
    for (const FoldRange& range : kFoldRanges) {
        if (codePoint >= range.first && codePoint < range.end) {
            for (const char16_t unit : kFoldUnits[range.row + (codePoint - range.first)]) {
                // A zero ends a short row, so a row that begins with zero drops its character.
                if (unit == 0)
                    break;
                out.push_back(unit);
            }
            return true;
        }
    }
    return false;
}

} // namespace

bool fold(std::string_view name, std::u16string& out)
{
    out.clear();
    std::size_t i = 0;
    while (i < name.size()) {
        const auto byte = static_cast<unsigned char>(name[i]);
        std::uint32_t codePoint = byte;
        std::size_t length = 1;
        if (byte >= 0x80) {
            length = platform::decodeUtf8Sequence(name.substr(i), codePoint);
            if (length == 0 || page_text::isC1Control(codePoint)) {
                codePoint = 0xFFFD;
                // A malformed sequence advances one byte, so decoding resumes at the next; a C1
                // control is skipped at its full length.
                length = length == 0 ? 1 : length;
            }
        }
        if (!foldOne(codePoint, out))
            return false;
        i += length;
    }
    return out.size() <= kMaxFolded;
}

} // namespace name_fold
