/*
 * Runs the page where the source folder is chosen. Typed text, the dialog's folder and a start
 * folder all land in the edit, whose change handler enables the continue button. Going on turns
 * the edit's text into a new DirList, which the later pages reach through Form1, and swaps this
 * page for page 2.
 */
#include "wizard/Unit1.h"

#include "wizard/Unit2.h"

#include "pages/page_rules.h"
#include "pages/page_texts.h"
#include "qt/application.h"
#include "qt/file_system_text.h"
#include "qt/folder_dialog.h"
#include "qt/handler.h"
#include "qt/page_text.h"

#include <utility>

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : PageFrame(parent)
{
    setupUi(this);
    using gui::pageText;
    namespace texts = page_texts::source;
    setWindowTitle(pageText(texts::kCaption));
    Label1->setText(pageText(texts::kTitle));
    Label2->setText(pageText(texts::kStep));
    Label4->setText(pageText(texts::kProgramName));
    Label7->setText(pageText(texts::kBeta));
    Label5->setText(pageText(texts::kWelcome));
    Label3->setText(pageText(texts::kInstructions));
    btSelecionar->setText(pageText(page_texts::kSelecionar));
    btContinuar->setText(pageText(page_texts::kContinuar));
    btSair->setText(pageText(page_texts::kSair));
    setBackground(QStringLiteral(":/artwork/background_colour.svg"));
    fixClientSize();

    using gui::connectHandler;
    setShowHandler([this] { FormShow(); });
    connectHandler(e, &QLineEdit::textChanged, this, &TForm1::eChange);
    connectHandler(btSelecionar, &QToolButton::clicked, this, &TForm1::BitBtn1Click);
    connectHandler(btContinuar, &QToolButton::clicked, this, &TForm1::btContinuarClick);
    connectHandler(btSair, &QToolButton::clicked, this, &TForm1::btSairClick);
}

TForm1::~TForm1() = default;

// startFolder is emptied as it is handed over, so a later showing, such as after page 3's new
// listing, gets only the reset values.
void TForm1::FormShow()
{
    // Emptying the edit may enable the button through eChange; disabling it
    // afterwards wins.
    e->setText(gui::displayText(page_rules::kSourcePageReset.folder));
    btContinuar->setEnabled(page_rules::kSourcePageReset.continueEnabled);
    // As if picked: the change enables "Continuar".
    if (!startFolder.isEmpty())
        e->setText(std::exchange(startFolder, QString()));
}

void TForm1::BitBtn1Click()
{
    QString folder;
    // Only a true result touches the edit; otherwise the present text stands.
    if (gui::FolderDialog::selectDirectory(gui::pageText(page_texts::kFolderCaption), folder, this))
        e->setText(folder);
}

void TForm1::eChange()
{
    btContinuar->setEnabled(true);
}

void TForm1::btSairClick()
{
    gui::Application::instance()->terminate();
}

void TForm1::btContinuarClick()
{
    // Page 2 dereferences this table when it goes on, so it is made before that page shows;
    // assigning frees the former one.
    list = std::make_unique<DirList>(gui::fileSystemBytes(e->text()));
    Form2->show();
    hide();
}
