/*
 * Collects the listing's name, destination and options, runs the generator and passes on to the
 * result page. The listing object belongs to Form1 and must exist before btContinuarClick, which
 * completes it and hands it to listing::make inside a background run. opcoes is loaded at each
 * showing, changed through the options dialog and read when the run starts. Errors in a run travel
 * as exceptions to win32::runHandler, whose false result keeps this page open.
 */
#include "wizard/win32/Unit2.h"

#include "wizard/win32/Unit1.h"
#include "wizard/win32/Unit2_form.h"
#include "wizard/win32/Unit3.h"
#include "wizard/win32/options_dialog.h"
#include "wizard/win32/remembered.h"

#include "engine/Dirlist.h"
#include "engine/page_folder_check.h"
#include "engine/listing.h"
#include "pages/listing_shelf.h"
#include "pages/page_rules.h"
#include "pages/page_texts.h"
#include "resources/icons.h"
#include "resources/stylesheet.h"
#include "win32/application.h"
#include "win32/background_run.h"
#include "win32/exception_display.h"
#include "win32/folder_dialog.h"
#include "win32/handler.h"
#include "win32/test_log.h"

using namespace wizard_win32;

TForm2* Form2 = nullptr;

TForm2::TForm2()
    : PageFrame(form2::kPage), css(resources::styleSheetLines()), ImgDir(resources::folderIconBmp()),
      ImgArq(resources::fileIconBmp())
{
    // Has to come before the handlers are set: the element pointers have no value until the form
    // is built.
    win32::buildForm<TForm2>(*this, form2::kElements);

    setShowHandler([this] { FormShow(); });
    setCloseHandler([this] { FormClose(); });
    // Name and destination share one handler because the continue button depends on both.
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
    // Set after the two texts, so the reset's value stands whatever eDirChange may have decided
    // meanwhile.
    btContinuar->setEnabled(reset.continueEnabled);
    eProgresso->setText(std::string());
    // Name and destination start afresh at each showing, but the options come back as last stored.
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
    // The rule also receives the button's present state, so the answer can depend on more than the
    // two texts.
    btContinuar->setEnabled(
        page_rules::continueAfterSettingsChange(btContinuar->enabled(), eNome->text(), eDir->text()));
}

void TForm2::cSubClick()
{
    // The rule gets the current depth and its answer is written back, so a click may change the
    // number as well as enable the field. The labels on either side follow the field's state.
    const page_rules::DepthControls depth = page_rules::depthAfterSubFoldersClick(cSub->checked(), c22->value());
    c22->setValue(depth.depth);
    c21->setEnabled(depth.enabled);
    c22->setEnabled(depth.enabled);
    c23->setEnabled(depth.enabled);
}

void TForm2::btSelecionarClick()
{
    std::string folder;
    if (win32::FolderDialog::selectDirectory(std::string(page_texts::kFolderCaption), folder,
                                             remembered::lastDestination()))
        eDir->setText(folder);
}

void TForm2::btOpcoesClick()
{
    // A dropped choice leaves opcoes, the stored options and the summary line as they were.
    if (!FormOpcoes->choose(opcoes, *this))
        return;
    remembered::setOptions(opcoes);
    showOptions();
}

void TForm2::btContinuarClick()
{
    // This refers to page 1's own object, which is replaced when that page goes on, so don't keep
    // the reference beyond this call.
    DirList& list = *Form1->list;
    list.listName = eNome->text();
    list.outDir = eDir->text();
    exclusion::Rules leftOut;
    const listing::Options options =
        listing_options::forPage2(opcoes, cArquivos->checked(), c22->value(), list.path, leftOut);
    const platform::StringList sheet(resources::styleSheetFor(css, options.details));

    // A failure is shown once the page is usable again, so the name or the
    // destination can be corrected and the run repeated. Page 3 follows only
    // a complete run.
    const listing_options::Chosen chosen = opcoes;
    // Declared outside the handler because the run fills it and the code after the run reads it.
    std::vector<shelf::Refusal> leftOutOfShelf;
    const bool generated = win32::runHandler([&] {
        // Thrown ahead of the inner try: no run has begun, so there is no progress line to clear.
        if (const std::string_view refusal = listing_shelf::nameRefusal(chosen, list.listName); !refusal.empty())
            throw platform::Exception(std::string(refusal));
        try {
            // The work captures locals by reference, so it relies on run returning only once the
            // work has ended.
            win32::BackgroundRun::run(
                *this,
                [&](GenerateObserver& progress) {
                    try {
                        listing::make(list, {ImgDir, ImgArq, sheet}, options, &progress);
                        // Reached only when make has not thrown, so a failed listing leaves the
                        // shelf alone.
                        leftOutOfShelf = listing_shelf::rebuild(chosen, list.outDir);
                    } catch (const page_folder_check::EPageFolderOverlap&) {
                        // Refused before anything was written; said in the wizard's language.
                        throw platform::Exception(std::string(page_texts::kOverlapRefusal));
                    }
                },
                [this](std::int64_t folders, std::int64_t entries, const std::string& folder) {
                    eProgresso->setText(page_rules::progressLine(folders, entries, folder));
                    // Paints the line at once instead of leaving it to a later paint message.
                    UpdateWindow(window());
                });
        } catch (...) {
            // The line tells of a run in progress; none is by the time the
            // error shows.
            eProgresso->setText(std::string());
            // Passed on so that runHandler reports it and generated becomes false.
            throw;
        }
        eProgresso->setText(std::string());
    });
    if (!generated)
        return;
    // Where the next listing's destination dialog opens.
    remembered::setLastDestination(list.outDir);
    // The listing and the shelf are written; what the shelf left out is told
    // before the result page.
    if (!leftOutOfShelf.empty())
        win32::runHandler([&] { win32::ExceptionDisplay::show(listing_shelf::refusalsText(leftOutOfShelf)); });

    // The page is hidden, not closed, because FormClose ends the whole program.
    Form3->show();
    hide();
}

void TForm2::btSairClick()
{
    close();
}
