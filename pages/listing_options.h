#pragma once
// The options a listing may have beyond the default pages, as both wizards
// offer them behind "Mais opções...": one row each, in the order the dialog
// shows them. A row names the batch command's option it stands for (its
// name is also the key the wizards remember it under), the dialog's caption,
// the words page 2's line uses for it, and an option it cannot go without.
// Every option is off until chosen, so a user who never opens the dialog gets
// the default pages byte for byte.

#include "engine/exclusion.h"
#include "engine/listing.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace listing_options {

enum class Option : std::size_t { Details, Search, Shelf, Archives, ExcludeSystem, ExportCsv };
inline constexpr std::size_t kOptionCount = 6;

struct Row {
    Option option;
    std::string_view key;       // in the settings
    std::string_view arguments; // the batch command's, space-separated
    std::string_view caption;   // the dialog's check box
    std::string_view inLine;    // page 2's line of the options on
    std::optional<Option> needs;
    // `rules` outlives the run; the options may point at it. What comes after
    // the listing (the shelf) is not the listing's, see listing_shelf.h.
    void (*apply)(listing::Options& options, exclusion::Rules& rules);
};

extern const std::array<Row, kOptionCount> kRows;

// Which options are on.
class Chosen {
public:
    bool on(Option option) const { return on_.test(static_cast<std::size_t>(option)); }
    void set(Option option, bool on) { on_.set(static_cast<std::size_t>(option), on); }
    bool none() const { return on_.none(); }
    bool operator==(const Chosen&) const = default;

private:
    std::bitset<kOptionCount> on_;
};

// After the user turned `option` on or off: turning one on turns on what it
// needs, turning one off turns off what needs it, through any chain of rows.
Chosen afterToggle(Chosen chosen, Option option, bool on, std::span<const Row> rows = kRows);
// What is stored or passed in may break a rule; this makes it whole, by
// turning on what the options on need.
Chosen completed(Chosen chosen, std::span<const Row> rows = kRows);

// The dialog's check boxes, one per row in the table's order, as a toolkit
// shows them: read and set through the two calls it gives. A click on one
// applies the rules above to the others; the changes made here do not count
// as clicks.
class OptionBoxes {
public:
    OptionBoxes(std::function<bool(std::size_t row)> checked, std::function<void(std::size_t row, bool on)> setChecked);

    Chosen chosen() const;
    void show(Chosen chosen);
    void clicked(std::size_t row);

private:
    std::function<bool(std::size_t)> checked_;
    std::function<void(std::size_t, bool)> setChecked_;
    bool showing_ = false;
};

// Page 2's line: "Opções: " and the options on, joined by ", ", ended by a
// full stop; empty when none is on.
std::string summaryLine(Chosen chosen, std::span<const Row> rows = kRows);

// The run's options with these on (the search page from its template), the
// rest as `base` has them; what they leave out is kept in `rules`, which must
// outlive the run.
listing::Options applied(Chosen chosen, listing::Options base, exclusion::Rules& rules);
// The run a wizard's page 2 asks for: its files box and depth, as many jobs as
// the source's device serves well (the batch command's default; the pages are
// the same for any number), and the options on, as applied() gives them.
listing::Options forPage2(Chosen chosen, bool listFiles, int depth, const std::string& source,
                          exclusion::Rules& rules);

// A remembered value, as the settings hold it: "true" or "false", nothing
// else; anything else (a damaged or foreign value) is not a value.
std::optional<bool> flagFromText(std::string_view text);
std::string_view flagText(bool on);

} // namespace listing_options
