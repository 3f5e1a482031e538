#include "wizard/win32/Unit1.h"

#include "wizard/win32/Unit2.h"
#include "wizard/win32/page_fonts.h"

#include "pages/page_rules.h"
#include "win32/application.h"
#include "win32/folder_dialog.h"
#include "win32/test_log.h"

#include <utility>

using namespace wizard_win32;
using win32::Label;

TForm1* Form1 = nullptr;

TForm1::TForm1() : PageWindow("ORDIVEX - Seleção do diretório a ser listado", 340, 300, "background_colour")
{
    Label1 = addLabel({133, 9, 361, 25}, "Seleção do diretório a ser listado:", kTitleFont, Label::kRight);
    Label2 = addLabel(kStepBox, "1/3", kStepFont, Label::kCentreVertically, kSilver);
    Image2 = addPicture({204, 55, 32, 32}, "emblem");
    Label4 = addLabel({241, 53, 180, 25}, "Ordivex", {L"MS Sans Serif", 16, true});
    Label7 = addLabel({367, 58, 28, 13}, "BETA", win32::kPageFont, 0, kGrey);
    Label5 = addLabel({205, 113, 265, 33}, "Este programa irá lhe ajudar a catalogar o conteúdo de seus backups.",
                      kTextFont, Label::kWordWrap);
    Label3 = addLabel({205, 161, 265, 81},
                      "Clique no botão 'Selecionar' e escolha um diretório. Ao término de todas as etapas, será "
                      "gerado um documento HTML contendo informações sobre os arquivos e sub-diretórios do "
                      "diretório escolhido.",
                      kTextFont, Label::kWordWrap);
    e = addEdit({31, 263, 329, 21}, true);
    btSelecionar = addButton({365, 262, 95, 24}, "&Selecionar", "glyph_folder");
    btContinuar = addButton(kContinuarBox, "&Continuar", "glyph_continue");
    btContinuar->setEnabled(false);
    btSair = addButton(kSairBox, "S&air", "glyph_exit");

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
        win32::TestLog::write({"start-folder", startFolder});
        e->setText(std::exchange(startFolder, std::string()));
    }
}

void TForm1::BitBtn1Click()
{
    std::string folder;
    if (win32::FolderDialog::selectDirectory(kFolderCaption, folder))
        e->setText(folder);
}

void TForm1::eChange()
{
    btContinuar->setEnabled(page_rules::continueAfterSourceChange(btContinuar->enabled()));
}

void TForm1::btSairClick()
{
    win32::Application::instance().terminate();
}

void TForm1::btContinuarClick()
{
    list = std::make_unique<DirList>(e->text());
    Form2->show();
    hide();
}
