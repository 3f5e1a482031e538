/*
 * Holds the wizard pages' decisions as functions without state: the caller passes in what its
 * controls show and draws what comes back. Depths are kept within kMinDepth and kMaxDepth on each
 * path that changes or reads them.
 */
#include "pages/page_rules.h"

#include <algorithm>
#include <charconv>

namespace page_rules {

bool continueAfterSettingsChange(bool enabled, std::string_view name, std::string_view destination)
{
    // Once enabled it stays so, even if a field is emptied later.
    return enabled || (!name.empty() && !destination.empty());
}

DepthControls depthAfterSubFoldersClick(bool subFolders, int depth)
{
    if (subFolders)
        return {true, depth};
    return {false, kMinDepth};
}

int depthAfterStep(int depth, int steps)
{
    // Added in long long because a large step count could overflow int; clamping comes before
    // narrowing back. From depth 2, three steps down give -1, which becomes 0.
    const long long next = static_cast<long long>(depth) + static_cast<long long>(steps) * kDepthStep;
    return static_cast<int>(std::clamp<long long>(next, kMinDepth, kMaxDepth));
}

int depthFromText(std::string_view text)
{
    int depth = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, depth);
    // from_chars skips no spaces and stops at the first character that doesn't fit, so "3a" fails
    // on stop != end. A number too large for int sets error, and "-1" parses but falls below the
    // range.
    if (text.empty() || error != std::errc() || stop != end || depth < kMinDepth || depth > kMaxDepth)
        return 0;
    return depth;
}

std::string resultFolder(std::string_view destination, std::string_view listName)
{
    return page_tree::pageFolder(destination, listName);
}

std::string resultPage(std::string_view folder)
{
    return page_tree::pageOf(folder);
}

namespace {

std::string counted(std::int64_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

std::string progressCounts(std::int64_t foldersWritten, std::int64_t entriesListed)
{
    return counted(foldersWritten, "diretório", "diretórios") + ", " +
           counted(entriesListed, "item", "itens") + ": ";
}

std::string progressFolder(std::string_view folder)
{
    // A folder name may hold any byte but "/": a control character would break
    // the line or show as nothing.
    std::string shown;
    shown.reserve(folder.size());
    // The cast matters where char is signed: the bytes of "ã" would be negative, count as below
    // 0x20 and turn into "?".
    for (const char c : folder)
        shown.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c);
    return shown;
}

std::string progressLine(std::int64_t foldersWritten, std::int64_t entriesListed, std::string_view folder)
{
    return progressCounts(foldersWritten, entriesListed) + progressFolder(folder);
}

std::string exceptionText(std::string_view message)
{
    std::string text(message);
    // Compared as unsigned so that a message ending in an accented UTF-8 letter gets its full stop
    // too: "Erro" becomes "Erro.", while "Erro!" stays.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        text.push_back('.');
    return text;
}

} // namespace page_rules
