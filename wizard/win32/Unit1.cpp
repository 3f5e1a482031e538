/*
 * Runs the folder page on native Windows controls. Each way of choosing a folder changes the edit,
 * whose change handler enables the continue button. Going on makes a DirList from that text, keeps
 * it in list and swaps this page for page 2.
 */
#include "wizard/win32/Unit1.h"

#include "wizard/win32/Unit1_form.h"
#include "wizard/win32/Unit2.h"

#include "pages/page_rules.h"
#include "pages/page_texts.h"
#include "win32/application.h"
#include "win32/folder_dialog.h"
#include "win32/test_log.h"

#include <utility>

using namespace wizard_win32;

TForm1* Form1 = nullptr;

TForm1::TForm1() : PageFrame(form1::kPage)
{
    // The controls must be built before the handlers below are attached to them.
    win32::buildForm<TForm1>(*this, form1::kElements);

    setShowHandler([this] { FormShow(); });
    e->setOnChange([this] { eChange(); });
    btSelecionar->setOnClick([this] { BitBtn1Click(); });
    btContinuar->setOnClick([this] { btContinuarClick(); });
    btSair->setOnClick([this] { btSairClick(); });
}

void TForm1::FormShow()
{
    // Emptying the edit may enable the button through eChange; disabling it
    // afterwards wins.
    e->setText(std::string(page_rules::kSourcePageReset.folder));
    btContinuar->setEnabled(page_rules::kSourcePageReset.continueEnabled);
    // As if picked: the change enables "Continuar".
    if (!startFolder.empty()) {
        // Logged first, because the exchange that follows empties startFolder, so that a later
        // showing does not choose it again.
        win32::TestLog::write({"start-folder", startFolder});
        e->setText(std::exchange(startFolder, std::string()));
    }
}

void TForm1::BitBtn1Click()
{
    std::string folder;
    if (win32::FolderDialog::selectDirectory(std::string(page_texts::kFolderCaption), folder))
        e->setText(folder);
}

void TForm1::eChange()
{
    btContinuar->setEnabled(true);
}

void TForm1::btSairClick()
{
    win32::Application::instance().terminate();
}

void TForm1::btContinuarClick()
{
    // Assigning frees the table of an earlier pass.
    list = std::make_unique<DirList>(e->text());
    Form2->show();
    hide();
}
