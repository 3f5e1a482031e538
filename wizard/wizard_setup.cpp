#include "wizard/wizard_setup.h"

#include "qt/application.h"

namespace wizard {

void initializeApplication(gui::Application& application)
{
    application.initialize();
    application.setTitle(QStringLiteral("Ordivex (Beta)"));
}

} // namespace wizard
