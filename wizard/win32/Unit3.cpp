#include "wizard/win32/Unit3.h"

#include "wizard/win32/Unit1.h"
#include "wizard/win32/Unit2.h"
#include "wizard/win32/page_fonts.h"

#include "pages/page_rules.h"
#include "win32/application.h"
#include "win32/shell.h"

using namespace wizard_win32;
using win32::Label;

TForm3* Form3 = nullptr;

TForm3::TForm3() : PageFrame("ORDIVEX - Geração e visualização da listagem", 337, 297, "background_grey")
{
    Label2 = addLabel({95, 9, 398, 25}, "Geração e visualização da listagem:", kTitleFont, Label::kRight);
    Label4 = addLabel(kStepBox, "3/3", kStepFont, Label::kCentreVertically, kSilver);
    Label11 = addLabel({37, 63, 116, 25}, "Concluído!", kTitleFont);
    Label5 = addLabel({37, 99, 436, 70},
                      "Foram gerados documentos HTML contendo listagens dos arquivos e/ou sub-diretórios "
                      "encontrados no diretório escolhido. Para visualiza-los agora clique no botão 'Visualizar'. "
                      "Os documentos estarão disponíveis no local configurado para acessos futuros.",
                      kTextFont, Label::kWordWrap);
    Label6 = addLabel({37, 176, 0, 0}, "Nome da listagem:", kBoldTextFont);
    eNome = addLabel({37, 192, 436, 16}, "", win32::kPageFont);
    Label7 = addLabel({37, 216, 0, 0}, "Local onde se encontram os documentos:", kBoldTextFont);
    eLocal = addLabel({37, 233, 436, 16}, "", win32::kPageFont);
    btVisualizar = addButton({36, 262, 89, 24}, "&Visualizar", "glyph_view");
    SpeedButton1 = addButton({125, 262, 104, 24}, "&Explorar local", "glyph_explore");
    SpeedButton2 = addButton({280, 310, 119, 24}, "&Nova listagem", "glyph_new");
    btSair = addButton(kSairBox, "S&air", "glyph_exit");

    setShowHandler([this] { FormShow(); });
    setCloseHandler([this] { FormClose(); });
    btVisualizar->setOnClick([this] { btVisualizarClick(); });
    SpeedButton1->setOnClick([this] { SpeedButton1Click(); });
    SpeedButton2->setOnClick([this] { SpeedButton2Click(); });
    btSair->setOnClick([this] { btSairClick(); });
}

void TForm3::FormShow()
{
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
