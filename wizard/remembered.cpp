/*
 * Stores the options and the last destination as text in an INI file. Each call opens its own
 * QSettings, which writes pending changes when destroyed. The readers pass over values that are
 * not strings and put the rest through the page rules' checks.
 */
#include "wizard/remembered.h"

#include "pages/given_folder.h"
#include "qt/file_system_text.h"

#include <QSettings>

namespace wizard::remembered {
namespace {

const QString kLastDestination = QStringLiteral("lastDestination");

QString optionKey(const listing_options::Row& row)
{
    return QStringLiteral("options/") + QString::fromLatin1(row.key.data(), static_cast<qsizetype>(row.key.size()));
}

// Plain text in a file of its own; Qt's own types are never read back from it.
QSettings settings()
{
    // QSettings cannot be copied, so the object is returned directly and built in the caller's
    // variable.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("ordivex"), QStringLiteral("ordivex"));
}

} // namespace

listing_options::Chosen options()
{
    const QSettings stored = settings();
    listing_options::Chosen chosen;
    for (const listing_options::Row& row : listing_options::kRows) {
        const QVariant value = stored.value(optionKey(row));
        // A missing key gives an invalid QVariant, and an unquoted comma in the file a string
        // list; both leave the option at its default.
        if (value.typeId() != QMetaType::QString)
            continue;
        if (const std::optional<bool> on = listing_options::flagFromText(value.toString().toStdString()))
            chosen.set(row.option, *on);
    }
    // Done after the loop, since flags read one by one may not fit together.
    return listing_options::completed(chosen);
}

void setOptions(listing_options::Chosen chosen)
{
    QSettings stored = settings();
    for (const listing_options::Row& row : listing_options::kRows)
        stored.setValue(optionKey(row), QString::fromLatin1(listing_options::flagText(chosen.on(row.option)).data()));
}

QString lastDestination()
{
    const QSettings stored = settings();
    const QVariant value = stored.value(kLastDestination);
    if (value.typeId() != QMetaType::QString)
        return {};
    return gui::displayText(given_folder::rememberedDestination(gui::fileSystemBytes(value.toString())));
}

void setLastDestination(const QString& folder)
{
    QSettings stored = settings();
    stored.setValue(kLastDestination, folder);
}

} // namespace wizard::remembered
