/*
 * Chooses folder names that a destination can hold and that do not fall together when it ignores
 * case. assign() first decides which names stay as they are, then makes up a name for each of the
 * others by escaping characters as percent codes, cutting to the length limit and, if needed,
 * adding a numbered suffix. The Destination answers what is refused, how case folds and how long a
 * name may be, and is spared questions whose answer is already plain. The names given out so far
 * are kept in folded form, so each new one is checked against them all.
 */
#include "engine/page_folder_names.h"

#include "platform/upper_case.h"
#include "platform/utf8.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace page_folder_names {
namespace {

constexpr char kEscape = '%';
constexpr std::string_view kSuffixMark = "~";
// Every file system holds printable ASCII but for these nine, FAT's and
// Windows' refusals, and but for a dot or a space at the end: no need to ask.
constexpr std::string_view kRefusedSomewhere = "\"*/:<>?\\|";
bool plainlyHeld(unsigned char byte, bool atEnd)
{
    // False here does not mean refused: control characters, DEL, bytes above ASCII and the nine
    // signs are merely left for the destination to judge.
    if (byte < 0x20 || byte >= 0x7F || kRefusedSomewhere.find(static_cast<char>(byte)) != std::string_view::npos)
        return false;
    return !atEnd || (byte != '.' && byte != ' ');
}

// The length of the character at `at`: a UTF-8 sequence, or one byte.
std::size_t characterAt(std::string_view name, std::size_t at)
{
    if (static_cast<unsigned char>(name[at]) < 0x80)
        return 1;
    std::uint32_t codePoint = 0;
    const std::size_t length = platform::decodeUtf8Sequence(name.substr(at), codePoint);
    return length == 0 ? 1 : length;
}

// The position matters as well as the character: a dot inside a name is plainly held, but the same
// dot at the end is put to the destination.
bool refusedAt(Destination& destination, std::string_view name, std::size_t at, std::size_t length)
{
    const bool atEnd = at + length == name.size();
    if (length == 1 && plainlyHeld(static_cast<unsigned char>(name[at]), atEnd))
        return false;
    return destination.refuses(name.substr(at, length), atEnd);
}

bool holds(Destination& destination, std::string_view name)
{
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t length = characterAt(name, at);
        if (refusedAt(destination, name, at, length))
            return false;
        at += length;
    }
    // Asked last, for names refused as a whole although each character is held.
    return !destination.refusesWhole(name);
}

// Each byte becomes three, so a colon gives "%3A" and the two-byte "é" gives "%C3%A9".
void appendEscaped(std::string& out, std::string_view bytes)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        out.push_back(kEscape);
        out.push_back(kHex[byte >> 4]);
        out.push_back(kHex[byte & 0x0F]);
    }
}

// A made-up name as a row of pieces (a character kept, or one escaped), so it
// is only ever cut between them.
struct Pieces {
    // Runs parallel to escaped, index by index; replacing a piece by its escaped form must set its
    // flag too.
    std::vector<std::string> pieces;
    std::vector<bool> escaped;

    std::size_t size() const
    {
        std::size_t total = 0;
        for (const std::string& piece : pieces)
            total += piece.size();
        return total;
    }
    std::string joined(std::size_t count) const
    {
        std::string name;
        for (std::size_t k = 0; k < count; ++k)
            name += pieces[k];
        return name;
    }
};

Pieces escapedPieces(Destination& destination, std::string_view name, bool clash, CaseFolding folding)
{
    Pieces made;
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t length = characterAt(name, at);
        const std::string_view character = name.substr(at, length);
        // The escape sign is itself escaped, so a literal "%3A" in a name does not look like an
        // escaped colon. In a clash, characters that folding changes are escaped as well: beside a
        // kept "FOTO", "Foto" becomes "F%6F%74%6F", which folds to something else.
        const bool escape = character[0] == kEscape || refusedAt(destination, name, at, length) ||
                            (clash && folded(character, folding) != character);
        std::string piece;
        if (escape)
            appendEscaped(piece, character);
        else
            piece.assign(character);
        made.pieces.push_back(std::move(piece));
        made.escaped.push_back(escape);
        at += length;
    }
    return made;
}

// The first `count` pieces, ending in a character the destination holds there.
std::string fitted(Destination& destination, Pieces& made, std::size_t limit)
{
    // Cutting can put a new character at the end, so the last piece is checked again. With a limit
    // of 5 and a destination refusing a final dot, "abcd.efg" is cut to "abcd."; the dot becomes
    // "%2E", no longer fits, and "abcd" is left. A pass that does not return escapes one more
    // piece and count never grows, so the loop ends.
    std::size_t count = made.pieces.size();
    for (;;) {
        std::size_t total = 0;
        std::size_t fits = 0;
        while (fits < count && total + made.pieces[fits].size() <= limit)
            total += made.pieces[fits++].size();
        count = fits;
        // Nothing fits, or the name was empty; assign() then falls back on a suffix.
        if (count == 0)
            return {};
        std::string& last = made.pieces[count - 1];
        if (made.escaped[count - 1] || !destination.refuses(last, true))
            return made.joined(count);
        std::string escapedLast;
        appendEscaped(escapedLast, last);
        last = std::move(escapedLast);
        made.escaped[count - 1] = true;
    }
}

std::string madeUpName(Destination& destination, std::string_view name, bool clash, CaseFolding folding,
                       std::size_t limit)
{
    Pieces made = escapedPieces(destination, name, clash, folding);
    std::string candidate = fitted(destination, made, limit);
    // Escaping the first character is enough to make it another name: if "CON" is refused whole,
    // "%43ON" is tried. The name grows by this, so it is fitted to the limit again. A non-empty
    // candidate guarantees that piece 0 exists.
    if (!candidate.empty() && destination.refusesWhole(candidate) && !made.escaped[0]) {
        std::string first;
        appendEscaped(first, made.pieces[0]);
        made.pieces[0] = std::move(first);
        made.escaped[0] = true;
        candidate = fitted(destination, made, limit);
    }
    return candidate;
}

std::string withSuffix(Destination& destination, std::string_view name, bool clash, CaseFolding folding,
                       std::size_t limit, std::size_t number)
{
    const std::string suffix = std::string(kSuffixMark) + std::to_string(number);
    // With no room for even one byte of the name, the suffix stands alone. Otherwise its length is
    // taken off the limit first: for a limit of 10 and "~2", the name gets 8 bytes.
    if (suffix.size() >= limit)
        return suffix;
    return madeUpName(destination, name, clash, folding, limit - suffix.size()) + suffix;
}

// Whether any two names could be one name to a case-blind destination: only
// then is the destination asked how it folds.
bool mayClash(const std::vector<std::string_view>& names)
{
    if (names.size() < 2)
        return false;
    std::unordered_set<std::string> seen;
    seen.reserve(names.size());
    // Upper-casing by the Unicode rules here covers the ASCII case too; the first repeated form
    // settles the answer.
    for (std::string_view name : names)
        if (!seen.insert(platform::upperCase(name)).second)
            return true;
    return false;
}

} // namespace

// Gives a key for comparing names, not a name to show or create. Ascii leaves bytes above 0x7F
// alone, so "é" and "É" stay different there.
std::string folded(std::string_view name, CaseFolding folding)
{
    switch (folding) {
    case CaseFolding::None:
        break;
    case CaseFolding::Ascii: {
        std::string upper(name);
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
        return upper;
    }
    case CaseFolding::Unicode:
        return platform::upperCase(name);
    }
    return std::string(name);
}

// The result lists only the names that change, in ascending index; a name without an entry keeps
// its own.
std::vector<Renamed> assign(const std::vector<std::string_view>& names, Destination& destination)
{
    std::vector<Renamed> renamed;
    std::vector<bool> keeps(names.size());
    bool allKept = true;
    for (std::size_t k = 0; k < names.size(); ++k) {
        keeps[k] = holds(destination, names[k]);
        allKept = allKept && keeps[k];
    }
    const CaseFolding folding = mayClash(names) ? destination.folding() : CaseFolding::None;
    if (allKept && folding == CaseFolding::None)
        return renamed;

    // The names kept: held, and the first held one of their folded name.
    std::unordered_map<std::string, std::size_t> keptBy;
    // Holds the first index of each folded name whether or not it is held, for groups in which no
    // name can be kept.
    std::unordered_map<std::string, std::size_t> firstOf;
    std::vector<std::string> keys(names.size());
    for (std::size_t k = 0; k < names.size(); ++k) {
        keys[k] = folded(names[k], folding);
        firstOf.try_emplace(keys[k], k);
        // try_emplace leaves an earlier entry in place, so a later held name with the same key
        // loses its claim and gets a made-up one.
        if (keeps[k] && !keptBy.try_emplace(keys[k], k).second)
            keeps[k] = false;
    }
    // Filled with the kept names before any is made up, so an early entry cannot be given a name
    // that a later sibling keeps.
    std::unordered_set<std::string> taken;
    for (const auto& [key, index] : keptBy)
        taken.insert(key);

    const std::size_t limit = destination.nameLimit();
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (keeps[k])
            continue;
        // Sharing with the sibling that keeps the name, or else with the
        // first of the name in page order.
        const auto kept = keptBy.find(keys[k]);
        const std::size_t sharer = kept != keptBy.end() ? kept->second : firstOf.at(keys[k]);
        // When a name is its own sharer, the destination's refusal is the sole reason for renaming
        // it. If "a:" and "A:" are both refused and fold alike, the first is Refused and the
        // second SharesFolder.
        const bool clash = sharer != k;
        std::string name = madeUpName(destination, names[k], clash, folding, limit);
        // Escaping alone may not separate two names. With "Foto" kept, "FOTO" has no character
        // that folding changes, so it comes back as "FOTO", which is taken, and becomes "FOTO~2".
        // Numbers rise until a name is free.
        for (std::size_t number = 2; name.empty() || taken.contains(folded(name, folding)); ++number)
            name = withSuffix(destination, names[k], clash, folding, limit, number);
        // Recorded before the move below empties name, so that later made-up names avoid it.
        taken.insert(folded(name, folding));
        renamed.push_back({k, std::move(name), clash ? Reason::SharesFolder : Reason::Refused,
                           sharer});
    }
    return renamed;
}

} // namespace page_folder_names
