#include "qt/fonts.h"

#include <QFont>
#include <QStringList>

namespace gui {

void installFontSubstitutes()
{
    // Liberation Sans has Arial's metrics (fonts-liberation); DejaVu Sans
    // (fonts-dejavu-core) stands in when it is missing.
    const QStringList sans = {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sans);
    QFont::insertSubstitutions(QStringLiteral("Arial"), sans);
    // The heavy face: DejaVu Sans Bold is the widest, blackest sans installed.
    QFont::insertSubstitutions(QStringLiteral("Arial Black"),
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
}

} // namespace gui
