// The wizard's entry: starts the application, creates the three pages in order
// (the first is the main form, the only one shown) and runs the message loop.
// `ordivex.exe FOLDER` starts with FOLDER chosen on page 1, as Explorer's
// context menu hands it over; anything that is not a folder is left out.

#include "wizard/win32/Unit1.h"
#include "wizard/win32/Unit2.h"
#include "wizard/win32/Unit3.h"
#include "wizard/win32/options_dialog.h"

#include "pages/given_folder.h"
#include "win32/wide_text.h"

#include "pages/page_texts.h"
#include "win32/application.h"
#include "win32/handler.h"

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

namespace {

// The first argument, split from the command line as Windows programs split
// it; empty when there is none.
std::string firstArgument()
{
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr)
        return {};
    std::string first = count > 1 ? win32::narrow(arguments[1]) : std::string();
    LocalFree(arguments);
    return first;
}

std::string currentFolder()
{
    const DWORD length = GetCurrentDirectoryW(0, nullptr);
    std::vector<wchar_t> folder(length + 1, L'\0');
    if (length == 0 || GetCurrentDirectoryW(length + 1, folder.data()) == 0)
        return {};
    return win32::narrow(folder.data());
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    win32::Application& application = win32::Application::instance();
    win32::runHandler([&] {
        application.initialize(instance);
        application.setTitle(std::string(page_texts::kApplicationTitle));
        Form1 = new TForm1();
        Form2 = new TForm2();
        Form3 = new TForm3();
        FormOpcoes = new TFormOpcoes();
        if (const std::string given = firstArgument(); !given.empty())
            Form1->startFolder = given_folder::fromArgument(given, currentFolder());
        application.run();
    });
    return 0;
}
