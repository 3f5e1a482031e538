#pragma once
// What the three wizard pages decide, apart from any toolkit: when "&Continuar"
// may be pressed, what the depth box allows, which folder page 3 shows, what
// showing a page resets, and the texts the wizard builds itself. Each toolkit's
// pages hold the state in their controls, ask these rules and only draw.

#include "engine/page_tree.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace page_rules {

// Page 1 (source). Showing it empties the folder and disables "&Continuar";
// any change of the folder's text enables it again, nothing else disables it.
struct SourcePageReset {
    std::string_view folder = "";
    bool continueEnabled = false;
};
inline constexpr SourcePageReset kSourcePageReset{};

// Page 2 (settings). Showing it resets every setting; "&Continuar" comes on
// once both the name and the destination are filled, and a later edit never
// turns it off.
struct SettingsPageReset {
    std::string_view name = "";
    std::string_view destination = "";
    bool listFiles = true;
    bool subFolders = false;
    bool continueEnabled = false;
};
inline constexpr SettingsPageReset kSettingsPageReset{};
bool continueAfterSettingsChange(bool enabled, std::string_view name, std::string_view destination);

// The depth box: whole levels from 0 to page_tree::kMaxDepth, one at a time,
// nothing typed; a held spin button repeats after kRepeatDelayMs, then every
// kRepeatIntervalMs.
inline constexpr int kMinDepth = 0;
inline constexpr int kMaxDepth = page_tree::kMaxDepth;
inline constexpr int kDepthStep = 1;
inline constexpr int kRepeatDelayMs = 400;
inline constexpr int kRepeatIntervalMs = 100;

// The depth controls after "Adentrar em sub-diretórios" changed: usable only
// while it is checked; unchecking puts the depth back to 0 first.
struct DepthControls {
    bool enabled;
    int depth;
};
DepthControls depthAfterSubFoldersClick(bool subFolders, int depth);
// One press of an arrow (steps > 0 up, < 0 down), kept within the range.
int depthAfterStep(int depth, int steps);
// The depth the run uses, read from the box's text: a whole number within the
// range; any other text reads as 0.
int depthFromText(std::string_view text);

// Page 3 (result): the folder of the top page exactly as the generator built
// it (a destination at a root shows a doubled separator), and the page in it.
std::string resultFolder(std::string_view destination, std::string_view listName);
std::string resultPage(std::string_view folder);

// The line that tells how far a run has come: folders done, entries listed
// and the folder being read, a control character in it shown as "?".
std::string progressLine(std::int64_t foldersWritten, std::int64_t entriesListed, std::string_view folder);
// Its two parts, for a toolkit that fits the folder into the space left:
// "N diretórios, M itens: " and the folder with its control characters as "?".
std::string progressCounts(std::int64_t foldersWritten, std::int64_t entriesListed);
std::string progressFolder(std::string_view folder);

// The exception display's text: the message with "." appended when it is not
// empty and its last byte lies above "." (so nothing follows a full stop, a
// space, a quotation mark or ! # $ % & ' ( ) * + , -).
std::string exceptionText(std::string_view message);

} // namespace page_rules
