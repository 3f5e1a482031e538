// The wizard's entry: starts the application, creates the three pages in order
// (the first is the main form, the only one shown) and runs the message loop.
// `ordivex FOLDER` starts with FOLDER chosen on page 1, as a file manager's
// "open with" hands it over; anything that is not a folder is left out.

#include "wizard/Unit1.h"
#include "wizard/Unit2.h"
#include "wizard/Unit3.h"
#include "wizard/wizard_setup.h"

#include "pages/given_folder.h"
#include "qt/application.h"
#include "qt/file_system_text.h"
#include "qt/handler.h"

#include <QDir>

int main(int argc, char** argv)
{
    gui::Application application(argc, argv);
    gui::runHandler([&] {
        wizard::initializeApplication(application);
        application.createForm(Form1);
        application.createForm(Form2);
        application.createForm(Form3);
        // Qt has taken its own arguments out by now.
        if (argc > 1)
            Form1->startFolder = gui::displayText(
                given_folder::fromArgument(argv[1], gui::fileSystemBytes(QDir::currentPath())));
        application.run();
    });
    return 0;
}
