/*
 * Collects the listing's settings, then has the generator run on a worker while the page waits.
 * Showing the page resets its fields and reloads the remembered options; changes to the name or
 * destination pass through the page rules, which decide whether going on is allowed. Going on
 * fills in the DirList that page 1 made, so page 1 must have gone on first, then makes the
 * listing, rebuilds the shelf and shows page 3.
 */
#include "wizard/Unit2.h"

#include "wizard/Unit1.h"
#include "wizard/Unit3.h"
#include "wizard/options_dialog.h"
#include "wizard/remembered.h"
#include "wizard/run_progress.h"

#include "pages/listing_shelf.h"
#include "pages/page_rules.h"
#include "pages/page_texts.h"
#include "qt/application.h"
#include "qt/background_run.h"
#include "qt/exception_display.h"
#include "qt/file_system_text.h"
#include "qt/folder_dialog.h"
#include "qt/handler.h"
#include "qt/page_text.h"
#include "engine/page_folder_check.h"
#include "engine/listing.h"
#include "resources/icons.h"
#include "resources/stylesheet.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QStringList>

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : PageFrame(parent)
{
    setupUi(this);
    using gui::pageText;
    namespace texts = page_texts::settings;
    setWindowTitle(pageText(texts::kCaption));
    Label3->setText(pageText(texts::kStep));
    Label1->setText(pageText(texts::kTitle));
    Label10->setText(pageText(texts::kIntroduction));
    Label4->setText(pageText(texts::kName));
    Label9->setText(pageText(texts::kDestination));
    Label8->setText(pageText(texts::kListFiles));
    Label7->setText(pageText(texts::kSubFolders));
    c21->setText(pageText(texts::kDepthBefore));
    c23->setText(pageText(texts::kDepthAfter));
    btOpcoes->setText(pageText(texts::kMoreOptions));
    btContinuar->setText(pageText(page_texts::kContinuar));
    btSair->setText(pageText(page_texts::kSair));
    setBackground(QStringLiteral(":/artwork/background_grey.svg"));
    fixClientSize();
    c22->setRange(page_rules::kMinDepth, page_rules::kMaxDepth);

    // The edit holds one text, so the default lines are joined with newlines here and cssLines
    // splits them again at the same character.
    QStringList sheet;
    for (const std::string& line : resources::styleSheetLines())
        sheet.append(QString::fromStdString(line));
    css->setPlainText(sheet.join(QLatin1Char('\n')));
    ImgDir->setPicture(platform::Picture(resources::folderIconBmp()));
    ImgArq->setPicture(platform::Picture(resources::fileIconBmp()));

    using gui::connectHandler;
    setShowHandler([this] { FormShow(); });
    setCloseHandler([this] { FormClose(); });
    // Name and destination share a handler, since the rule needs both texts whichever one changed.
    connectHandler(eNome, &QLineEdit::textChanged, this, &TForm2::eDirChange);
    connectHandler(eDir, &QLineEdit::textChanged, this, &TForm2::eDirChange);
    // Like a click, this runs whenever the box changes, by the user or by code.
    connectHandler(cSub, &QCheckBox::toggled, this, &TForm2::cSubClick);
    connectHandler(btSelecionar, &QToolButton::clicked, this, &TForm2::btSelecionarClick);
    connectHandler(btOpcoes, &QToolButton::clicked, this, &TForm2::btOpcoesClick);
    connectHandler(btContinuar, &QToolButton::clicked, this, &TForm2::btContinuarClick);
    connectHandler(btSair, &QToolButton::clicked, this, &TForm2::btSairClick);
}

void TForm2::FormShow()
{
    const page_rules::SettingsPageReset reset = page_rules::kSettingsPageReset;
    eNome->setText(gui::displayText(reset.name));
    eDir->setText(gui::displayText(reset.destination));
    cArquivos->setChecked(reset.listFiles);
    cSub->setChecked(reset.subFolders);
    // Set after the two edits, because changing them runs eDirChange, which also sets this button;
    // the reset value has to come last.
    btContinuar->setEnabled(reset.continueEnabled);
    opcoes = wizard::remembered::options();
    showOptions();
}

void TForm2::showOptions()
{
    eOpcoes->setText(QString::fromStdString(listing_options::summaryLine(opcoes)));
}

void TForm2::FormClose()
{
    gui::Application::instance()->terminate();
}

void TForm2::eDirChange()
{
    // The button's present state goes into the rule along with both texts, so the outcome can
    // depend on what it was before.
    btContinuar->setEnabled(page_rules::continueAfterSettingsChange(
        btContinuar->isEnabled(), gui::fileSystemBytes(eNome->text()), gui::fileSystemBytes(eDir->text())));
}

void TForm2::cSubClick()
{
    // The rule takes the current depth and returns the one to show, with a single flag that
    // enables or disables the number and both its captions together.
    const page_rules::DepthControls depth = page_rules::depthAfterSubFoldersClick(cSub->isChecked(), c22->value());
    c22->setValue(depth.depth);
    c21->setEnabled(depth.enabled);
    c22->setEnabled(depth.enabled);
    c23->setEnabled(depth.enabled);
}

void TForm2::btSelecionarClick()
{
    QString folder;
    if (gui::FolderDialog::selectDirectory(gui::pageText(page_texts::kFolderCaption), folder, this,
                                           wizard::remembered::lastDestination()))
        eDir->setText(folder);
}

void TForm2::btOpcoesClick()
{
    if (!TFormOpcoes::choose(opcoes, this))
        return;
    // Only an accepted dialog gets here, so dropping the choice changes neither opcoes nor the
    // stored options.
    wizard::remembered::setOptions(opcoes);
    showOptions();
}

std::vector<std::string> TForm2::cssLines() const
{
    std::vector<std::string> lines;
    // split keeps empty parts, so blank lines of the sheet survive and an emptied edit gives one
    // empty line rather than none.
    for (const QString& line : css->toPlainText().split(QLatin1Char('\n')))
        lines.push_back(line.toStdString());
    return lines;
}

void TForm2::btContinuarClick()
{
    setCursor(Qt::WaitCursor);
    setEnabled(false);
    // Lets the wait cursor and the disabled page appear before the work starts.
    QCoreApplication::processEvents();

    DirList& list = *Form1->list;
    list.listName = gui::fileSystemBytes(eNome->text());
    list.outDir = gui::fileSystemBytes(eDir->text());

    // A failure is shown while the page still waits; once the message has been
    // read the page is usable again, so the name or the destination can be
    // corrected and the run repeated. Page 3 follows only a complete run.
    std::vector<shelf::Refusal> leftOutOfShelf;
    const bool generated = gui::runHandler([&] {
        // Checked first, so a refused name throws before generateListing is entered.
        if (const std::string_view refusal = listing_shelf::nameRefusal(opcoes, list.listName); !refusal.empty())
            throw platform::Exception(std::string(refusal));
        try {
            leftOutOfShelf = generateListing(list);
        } catch (const page_folder_check::EPageFolderOverlap&) {
            // Refused before anything was written; said in the wizard's language.
            throw platform::Exception(std::string(page_texts::kOverlapRefusal));
        }
    });

    setCursor(Qt::ArrowCursor);
    setEnabled(true);
    QCoreApplication::processEvents();
    if (!generated)
        return;
    // Where the next listing's destination dialog opens.
    wizard::remembered::setLastDestination(eDir->text());
    // The listing and the shelf are written; what the shelf left out is told
    // before the result page.
    if (!leftOutOfShelf.empty())
        gui::runHandler([&] { gui::ExceptionDisplay::show(listing_shelf::refusalsText(leftOutOfShelf)); });

    Form3->show();
    hide();
}

// Returns once the worker is done, so the locals that the lambdas capture by reference outlive
// their use.
std::vector<shelf::Refusal> TForm2::generateListing(DirList& list)
{
    // Read on this thread; the worker only reads the copies and the pictures,
    // which nothing changes while the page waits.
    exclusion::Rules leftOut;
    const listing::Options options =
        listing_options::forPage2(opcoes, cArquivos->isChecked(), c22->value(), list.path, leftOut);
    const platform::StringList lines(resources::styleSheetFor(cssLines(), options.details));

    wizard::RunProgress progress;
    // Measures the field's font and width anew at each call, so the line fits the field as it then
    // is.
    const auto showProgress = [&] { eProgresso->setText(progress.line(eProgresso->fontMetrics(), eProgresso->width())); };
    showProgress();
    eProgresso->show();
    // Gone when the run ends, before a failure is shown.
    const auto hideProgress = qScopeGuard([this] { eProgresso->hide(); });
    // A copy for the worker, so that it does not read the member belonging to the page's thread.
    const listing_options::Chosen chosen = opcoes;
    std::vector<shelf::Refusal> refused;
    gui::BackgroundRun::run(
        [&] {
            listing::make(list, {ImgDir->picture(), ImgArq->picture(), lines}, options, &progress);
            // Reached only when make has returned; an exception there skips the shelf.
            refused = listing_shelf::rebuild(chosen, list.outDir);
        },
        showProgress);
    return refused;
}

void TForm2::btSairClick()
{
    // Goes through close so that the button and the window's own close box share FormClose, which
    // ends the program.
    close();
}
