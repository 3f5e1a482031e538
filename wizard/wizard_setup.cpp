#include "wizard/wizard_setup.h"

#include "qt/application.h"

#ifdef ORDIVEX_HAS_ARTWORK
#include "artwork.h"
#endif

namespace wizard {

void initializeApplication(gui::Application& application)
{
#ifdef ORDIVEX_HAS_ARTWORK
    initArtwork();
#endif
    application.initialize();
    application.setTitle(QStringLiteral("Ordivex (Beta)"));
}

} // namespace wizard
