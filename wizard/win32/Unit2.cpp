#include "wizard/win32/Unit2.h"

#include "wizard/win32/Unit1.h"
#include "wizard/win32/Unit3.h"
#include "wizard/win32/options_dialog.h"
#include "wizard/win32/page_fonts.h"
#include "wizard/win32/remembered.h"

#include "engine/Dirlist.h"
#include "engine/page_folder_check.h"
#include "engine/listing.h"
#include "pages/page_rules.h"
#include "resources/icons.h"
#include "resources/stylesheet.h"
#include "win32/application.h"
#include "win32/background_run.h"
#include "win32/folder_dialog.h"
#include "win32/handler.h"
#include "win32/test_log.h"

using namespace wizard_win32;
using win32::Label;

TForm2* Form2 = nullptr;

TForm2::TForm2()
    : PageWindow("ORDIVEX - Configuração da listagem a ser gerada", 337, 297, "background_grey"),
      css(resources::styleSheetLines()), ImgDir(resources::folderIconBmp()), ImgArq(resources::fileIconBmp())
{
    Label1 = addLabel({96, 9, 398, 25}, "Configuração da listagem a ser gerada:", kTitleFont, Label::kRight);
    Label3 = addLabel(kStepBox, "2/3", kStepFont, Label::kCentreVertically, kSilver);
    Label10 = addLabel({29, 51, 436, 51},
                       "Defina um nome e um diretório de destino para a listagem a ser gerada. Configure também "
                       "algumas opções relacionadas com a exibição de informações e detalhes que deverão ser "
                       "exibidos na listagem:",
                       kTextFont, Label::kWordWrap);
    Label4 = addLabel({56, 112, 0, 0}, "Nome da listagem:", kTextFont);
    Label9 = addLabel({56, 161, 0, 0}, "Salvar listagem no seguinte diretório:", kTextFont);
    Label8 = addLabel({77, 215, 0, 0}, "Listar arquivos", kTextFont);
    Label7 = addLabel({77, 248, 0, 0}, "Adentrar em sub-diretórios", kTextFont);
    c21 = addLabel({76, 268, 0, 0}, "Para até", kTextFont);
    c23 = addLabel({175, 268, 0, 0}, "níveis à partir da raíz.", kTextFont);
    progressLine = addLabel({7, 314, 290, 16}, "", win32::kPageFont, Label::kPathEllipsis);
    eOpcoes = addLabel({320, 240, 120, 52}, "", win32::kPageFont, Label::kWordWrap | Label::kRight);

    // Made in tab order: eNome, cSub, c22, cArquivos, eDir.
    eNome = addEdit({56, 128, 385, 21}, false);
    cSub = addCheckBox({56, 249, 13, 13}, false);
    c22 = addSpinEdit({132, 266, 41, 22});
    cArquivos = addCheckBox({56, 216, 13, 13}, true);
    eDir = addEdit({56, 178, 351, 21}, true);
    btSelecionar = addButton({413, 178, 27, 22}, "", "glyph_folder");
    btOpcoes = addButton({320, 211, 120, 24}, "&Mais opções...", "glyph_options");
    btContinuar = addButton(kContinuarBox, "&Continuar", "glyph_continue");
    btSair = addButton(kSairBox, "S&air", "glyph_exit");
    c21->setEnabled(false);
    c22->setEnabledBoth(false);
    c23->setEnabled(false);
    btContinuar->setEnabled(false);

    setShowHandler([this] { FormShow(); });
    setCloseHandler([this] { FormClose(); });
    eNome->setOnChange([this] { eDirChange(); });
    eDir->setOnChange([this] { eDirChange(); });
    cSub->setOnClick([this] { cSubClick(); });
    btSelecionar->setOnClick([this] { btSelecionarClick(); });
    btOpcoes->setOnClick([this] { btOpcoesClick(); });
    btContinuar->setOnClick([this] { btContinuarClick(); });
    btSair->setOnClick([this] { btSairClick(); });
}

void TForm2::FormShow()
{
    const page_rules::SettingsPageReset reset = page_rules::kSettingsPageReset;
    eNome->setText(std::string(reset.name));
    eDir->setText(std::string(reset.destination));
    cArquivos->setChecked(reset.listFiles);
    cSub->setChecked(reset.subFolders);
    btContinuar->setEnabled(reset.continueEnabled);
    progressLine->setText(std::string());
    opcoes = remembered::options();
    showOptions();
}

void TForm2::showOptions()
{
    eOpcoes->setText(listing_options::summaryLine(opcoes));
    win32::TestLog::write({"options-line", eOpcoes->text()});
}

void TForm2::FormClose()
{
    win32::Application::instance().terminate();
}

void TForm2::eDirChange()
{
    btContinuar->setEnabled(
        page_rules::continueAfterSettingsChange(btContinuar->enabled(), eNome->text(), eDir->text()));
}

void TForm2::cSubClick()
{
    const page_rules::DepthControls depth = page_rules::depthAfterSubFoldersClick(cSub->checked(), c22->value());
    c22->setValue(depth.depth);
    c21->setEnabled(depth.enabled);
    c22->setEnabledBoth(depth.enabled);
    c23->setEnabled(depth.enabled);
}

void TForm2::btSelecionarClick()
{
    std::string folder;
    if (win32::FolderDialog::selectDirectory(kFolderCaption, folder, remembered::lastDestination()))
        eDir->setText(folder);
}

void TForm2::btOpcoesClick()
{
    if (!FormOpcoes->choose(opcoes, *this))
        return;
    remembered::setOptions(opcoes);
    showOptions();
}

void TForm2::btContinuarClick()
{
    DirList& list = *Form1->list;
    list.listName = eNome->text();
    list.outDir = eDir->text();
    listing::Options options;
    options.listFiles = cArquivos->checked();
    options.depth = c22->value();
    options = listing_options::applied(opcoes, options);
    const platform::StringList sheet(resources::styleSheetFor(css, options.details));

    // A failure is shown once the page is usable again, so the name or the
    // destination can be corrected and the run repeated. Page 3 follows only
    // a complete run.
    const bool generated = win32::runHandler([&] {
        try {
            win32::BackgroundRun::run(
                *this,
                [&](GenerateObserver& progress) {
                    try {
                        listing::make(list, {ImgDir, ImgArq, sheet}, options, &progress);
                    } catch (const page_folder_check::EPageFolderOverlap&) {
                        // Refused before anything was written; said in the wizard's language.
                        throw platform::Exception(std::string(page_rules::kOverlapRefusal));
                    }
                },
                [this](std::int64_t folders, std::int64_t entries, const std::string& folder) {
                    progressLine->setText(page_rules::progressLine(folders, entries, folder));
                    UpdateWindow(window());
                });
        } catch (...) {
            // The line tells of a run in progress; none is by the time the
            // error shows.
            progressLine->setText(std::string());
            throw;
        }
        progressLine->setText(std::string());
    });
    if (!generated)
        return;
    // Where the next listing's destination dialog opens.
    remembered::setLastDestination(list.outDir);

    Form3->show();
    hide();
}

void TForm2::btSairClick()
{
    close();
}
