/*
 * Shows where the finished listing went and opens it. Showing the page copies the name and folder
 * out of the DirList held by Form1, which page 1 made and page 2 filled in; the two open buttons
 * then work from the folder text on the page. Closing the window ends the program, while a new
 * listing returns to page 1.
 */
#include "wizard/Unit3.h"

#include "wizard/Unit1.h"

#include "pages/page_rules.h"
#include "pages/page_texts.h"
#include "qt/application.h"
#include "qt/file_system_text.h"
#include "qt/handler.h"
#include "qt/shell.h"
#include "qt/page_text.h"

TForm3* Form3 = nullptr;

TForm3::TForm3(QWidget* parent) : PageFrame(parent)
{
    setupUi(this);
    using gui::pageText;
    namespace texts = page_texts::result;
    setWindowTitle(pageText(texts::kCaption));
    Label4->setText(pageText(texts::kStep));
    Label2->setText(pageText(texts::kTitle));
    Label11->setText(pageText(texts::kDone));
    Label5->setText(pageText(texts::kExplanation));
    Label6->setText(pageText(texts::kName));
    Label7->setText(pageText(texts::kLocation));
    btVisualizar->setText(pageText(texts::kVisualizar));
    SpeedButton1->setText(pageText(texts::kExplorar));
    SpeedButton2->setText(pageText(texts::kNovaListagem));
    btSair->setText(pageText(page_texts::kSair));
    setBackground(QStringLiteral(":/artwork/background_grey.svg"));
    fixClientSize();

    using gui::connectHandler;
    setShowHandler([this] { FormShow(); });
    setCloseHandler([this] { FormClose(); });
    connectHandler(btVisualizar, &QToolButton::clicked, this, &TForm3::btVisualizarClick);
    connectHandler(SpeedButton1, &QToolButton::clicked, this, &TForm3::SpeedButton1Click);
    connectHandler(SpeedButton2, &QToolButton::clicked, this, &TForm3::SpeedButton2Click);
    connectHandler(btSair, &QToolButton::clicked, this, &TForm3::btSairClick);
}

void TForm3::FormShow()
{
    // Needs the list to exist: page 1 makes it, and page 2 shows this page only after a complete
    // run.
    const DirList& list = *Form1->list;
    eNome->setText(gui::displayText(list.listName));
    // The page folder exactly as the generator built it: a destination of "/"
    // shows a doubled separator.
    eLocal->setText(gui::displayText(page_rules::resultFolder(list.outDir, list.listName)));
}

void TForm3::FormClose()
{
    gui::Application::instance()->terminate();
}

void TForm3::btVisualizarClick()
{
    // The page's path is derived from the folder shown, converted back to the engine's bytes for
    // the rule and to display text again for the shell.
    gui::Shell::open(gui::displayText(page_rules::resultPage(gui::fileSystemBytes(eLocal->text()))));
}

void TForm3::SpeedButton1Click()
{
    gui::Shell::open(eLocal->text());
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
