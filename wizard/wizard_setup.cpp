/*
 * Initializes the application object, then sets its title from the shared page texts.
 */
#include "wizard/wizard_setup.h"

#include "pages/page_texts.h"
#include "qt/application.h"
#include "qt/page_text.h"

namespace wizard {

void initializeApplication(gui::Application& application)
{
    application.initialize();
    application.setTitle(gui::pageText(page_texts::kApplicationTitle));
}

} // namespace wizard
