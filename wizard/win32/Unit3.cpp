/*
 * Shows the finished listing and opens its page or folder on request. The name comes from Form1's
 * list and the destination from Form2's field, so both must still hold the finished run's values
 * when FormShow runs.
 */
#include "wizard/win32/Unit3.h"

#include "wizard/win32/Unit1.h"
#include "wizard/win32/Unit2.h"
#include "wizard/win32/Unit3_form.h"

#include "pages/page_rules.h"
#include "win32/application.h"
#include "win32/shell.h"

using namespace wizard_win32;

TForm3* Form3 = nullptr;

TForm3::TForm3() : PageFrame(form3::kPage)
{
    win32::buildForm<TForm3>(*this, form3::kElements);

    setShowHandler([this] { FormShow(); });
    setCloseHandler([this] { FormClose(); });
    btVisualizar->setOnClick([this] { btVisualizarClick(); });
    SpeedButton1->setOnClick([this] { SpeedButton1Click(); });
    SpeedButton2->setOnClick([this] { SpeedButton2Click(); });
    btSair->setOnClick([this] { btSairClick(); });
}

void TForm3::FormShow()
{
    // Must be set first, since the folder below is built from this label's text.
    eNome->setText(Form1->list->listName);
    // The page folder exactly as the generator built it: a destination at a
    // drive root shows a doubled separator.
    eLocal->setText(page_rules::resultFolder(Form2->eDir->text(), eNome->text()));
}

void TForm3::FormClose()
{
    win32::Application::instance().terminate();
}

void TForm3::btVisualizarClick()
{
    // The path is taken from the label, so its text must stay the full, unshortened folder.
    win32::Shell::openPage(page_rules::resultPage(eLocal->text()));
}

void TForm3::SpeedButton1Click()
{
    win32::Shell::openFolder(eLocal->text());
}

void TForm3::SpeedButton2Click()
{
    Form1->show();
    hide();
}

void TForm3::btSairClick()
{
    close();
}
