// The wizard's entry: starts the application, creates the three pages in order
// (the first is the main form, the only one shown) and runs the message loop.

#include "wizard/win32/Unit1.h"
#include "wizard/win32/Unit2.h"
#include "wizard/win32/Unit3.h"

#include "pages/page_texts.h"
#include "win32/application.h"
#include "win32/handler.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    win32::Application& application = win32::Application::instance();
    win32::runHandler([&] {
        application.initialize(instance);
        application.setTitle(std::string(page_texts::kApplicationTitle));
        Form1 = new TForm1();
        Form2 = new TForm2();
        Form3 = new TForm3();
        application.run();
    });
    return 0;
}
