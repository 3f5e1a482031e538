// The wizard's entry: starts the application, creates the three pages in order
// (the first is the main form, the only one shown) and runs the message loop.

#include "wizard/Unit1.h"
#include "wizard/Unit2.h"
#include "wizard/Unit3.h"
#include "wizard/wizard_setup.h"

#include "qt/application.h"
#include "qt/handler.h"

int main(int argc, char** argv)
{
    gui::Application application(argc, argv);
    gui::runHandler([&] {
        wizard::initializeApplication(application);
        application.createForm(Form1);
        application.createForm(Form2);
        application.createForm(Form3);
        application.run();
    });
    return 0;
}
