/*
 * Keeps the optional listing features in one table and derives everything else from it: the rules
 * between options, the check boxes, the summary line and the run's options. A click reads the
 * boxes into a Chosen, settles the rows' needs on it and writes the result back to the boxes. For
 * a run, the Chosen is applied row by row to a listing::Options.
 */
#include "pages/listing_options.h"

#include "engine/auto_jobs.h"

#include "resources/search_page.h"

namespace listing_options {

// A row's place here is also its check box index in OptionBoxes, while the Option value picks its
// bit in Chosen. A new option needs its own row and a higher kOptionCount, which sizes both the
// table and the bit set.
const std::array<Row, kOptionCount> kRows{{
    {Option::Details, "details", "--details", "Mostrar tamanhos e datas", "tamanhos e datas", std::nullopt,
     [](listing::Options& options, exclusion::Rules&) { options.details = true; }},
    {Option::Search, "search", "--search", "Criar página de busca", "busca", std::nullopt,
     [](listing::Options& options, exclusion::Rules&) {
         options.search = true;
         options.searchPage = resources::searchPage();
     }},
    // Rebuilt once the listing is written (listing_shelf.h); it searches only
    // the listings that have search data.
    {Option::Shelf, "shelf", "--shelf", "Incluir na estante", "estante", Option::Search,
     [](listing::Options&, exclusion::Rules&) {}},
    {Option::Archives, "archives", "--archives", "Listar o conteúdo de arquivos compactados",
     "compactados", std::nullopt,
     [](listing::Options& options, exclusion::Rules&) { options.archives = true; }},
    {Option::ExcludeSystem, "exclude-system", "--exclude-system", "Omitir pastas do sistema",
     "sem pastas do sistema", std::nullopt,
     [](listing::Options& options, exclusion::Rules& rules) {
         rules.addSystemNames();
         options.exclusions = &rules;
     }},
    {Option::ExportCsv, "export-csv", "--export csv", "Exportar a lista (CSV)", "CSV", std::nullopt,
     [](listing::Options& options, exclusion::Rules&) { options.exports.push_back(export_records::Format::Csv); }},
}};

namespace {

// Each pass settles at least one more option; a chain is never longer than
// the table.
template <class Step>
Chosen settle(Chosen chosen, std::span<const Row> rows, Step step)
{
    // Repeats because a step may change an option whose own row has already been passed. With
    // Shelf alone on, completed() turns Search on in the first pass; the second changes nothing
    // and ends the loop. The bound ends it even if needs formed a circle.
    for (std::size_t pass = 0; pass <= rows.size(); ++pass) {
        const Chosen before = chosen;
        for (const Row& row : rows)
            step(chosen, row);
        if (chosen == before)
            break;
    }
    return chosen;
}

} // namespace

Chosen completed(Chosen chosen, std::span<const Row> rows)
{
    return settle(chosen, rows, [](Chosen& c, const Row& row) {
        if (c.on(row.option) && row.needs)
            c.set(*row.needs, true);
    });
}

Chosen afterToggle(Chosen chosen, Option option, bool on, std::span<const Row> rows)
{
    chosen.set(option, on);
    if (on)
        return completed(chosen, rows);
    // Turning an option off must not go through completed(), which would turn it straight back on:
    // with Search off and Shelf still on, Shelf is cleared here instead.
    return settle(chosen, rows, [](Chosen& c, const Row& row) {
        if (c.on(row.option) && row.needs && !c.on(*row.needs))
            c.set(row.option, false);
    });
}

OptionBoxes::OptionBoxes(std::function<bool(std::size_t)> checked, std::function<void(std::size_t, bool)> setChecked)
    : checked_(std::move(checked)), setChecked_(std::move(setChecked))
{
}

Chosen OptionBoxes::chosen() const
{
    Chosen chosen;
    for (std::size_t row = 0; row < kRows.size(); ++row)
        chosen.set(kRows[row].option, checked_(row));
    return chosen;
}

void OptionBoxes::show(Chosen chosen)
{
    // A toolkit may tell of a change made in code as of a click.
    showing_ = true;
    for (std::size_t row = 0; row < kRows.size(); ++row)
        setChecked_(row, chosen.on(kRows[row].option));
    showing_ = false;
}

void OptionBoxes::clicked(std::size_t row)
{
    // The clicked box is read in its new state. Calls that arrive while show() is writing are
    // dropped, since they would read boxes only partly updated and start another round.
    if (!showing_)
        show(afterToggle(chosen(), kRows[row].option, checked_(row)));
}

std::string summaryLine(Chosen chosen, std::span<const Row> rows)
{
    std::string line;
    for (const Row& row : rows) {
        if (!chosen.on(row.option))
            continue;
        // The prefix goes before the first option on and the comma before later ones: Details and
        // Search give "Opções: tamanhos e datas, busca."
        line += line.empty() ? "Opções: " : ", ";
        line += row.inLine;
    }
    if (!line.empty())
        line += '.';
    return line;
}

listing::Options applied(Chosen chosen, listing::Options base, exclusion::Rules& rules)
{
    // Needs are not looked at here: Shelf alone would change nothing, as its own apply is empty,
    // so the set must already be whole.
    for (const Row& row : kRows)
        if (chosen.on(row.option))
            row.apply(base, rules);
    return base;
}

listing::Options forPage2(Chosen chosen, bool listFiles, int depth, const std::string& source,
                          exclusion::Rules& rules)
{
    listing::Options options;
    options.listFiles = listFiles;
    options.depth = depth;
    options.jobs = auto_jobs::jobsFor(source);
    return applied(chosen, options, rules);
}

std::optional<bool> flagFromText(std::string_view text)
{
    // The match is exact, so "True" or "true " gives no value rather than false.
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    return std::nullopt;
}

std::string_view flagText(bool on)
{
    return on ? "true" : "false";
}

} // namespace listing_options
