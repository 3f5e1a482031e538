#include "wizard/Unit2.h"

#include "wizard/Unit1.h"
#include "wizard/Unit3.h"
#include "wizard/folder_caption.h"
#include "wizard/run_progress.h"

#include "engine/page_tree.h"
#include "qt/application.h"
#include "qt/busy_run.h"
#include "qt/file_system_text.h"
#include "qt/folder_picker.h"
#include "qt/handler.h"
#include "engine/page_folder_check.h"
#include "resources/icons.h"
#include "resources/stylesheet.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QStringList>

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : PageFrame(parent)
{
    setupUi(this);
    setBackground(QStringLiteral(":/artwork/background_grey.svg"));
    fixClientSize();
    c22->setRange(0, page_tree::kMaxDepth);

    QStringList sheet;
    for (const std::string& line : resources::styleSheetLines())
        sheet.append(QString::fromStdString(line));
    css->setPlainText(sheet.join(QLatin1Char('\n')));
    ImgDir->setPicture(platform::Picture(resources::folderIconBmp()));
    ImgArq->setPicture(platform::Picture(resources::fileIconBmp()));

    using gui::connectHandler;
    setShowHandler([this] { FormShow(); });
    setCloseHandler([this] { FormClose(); });
    connectHandler(eNome, &QLineEdit::textChanged, this, &TForm2::eDirChange);
    connectHandler(eDir, &QLineEdit::textChanged, this, &TForm2::eDirChange);
    // Like a click, this runs whenever the box changes, by the user or by code.
    connectHandler(cSub, &QCheckBox::toggled, this, &TForm2::cSubClick);
    connectHandler(btSelecionar, &QToolButton::clicked, this, &TForm2::btSelecionarClick);
    connectHandler(btContinuar, &QToolButton::clicked, this, &TForm2::btContinuarClick);
    connectHandler(btSair, &QToolButton::clicked, this, &TForm2::btSairClick);
}

void TForm2::FormShow()
{
    eNome->setText(QString());
    eDir->setText(QString());
    cArquivos->setChecked(true);
    cSub->setChecked(false);
    btContinuar->setEnabled(false);
}

void TForm2::FormClose()
{
    gui::Application::instance()->terminate();
}

void TForm2::eDirChange()
{
    if (!eNome->text().isEmpty() && !eDir->text().isEmpty())
        btContinuar->setEnabled(true);
}

void TForm2::cSubClick()
{
    if (cSub->isChecked()) {
        c21->setEnabled(true);
        c22->setEnabled(true);
        c23->setEnabled(true);
    } else {
        c22->setValue(0);
        c21->setEnabled(false);
        c22->setEnabled(false);
        c23->setEnabled(false);
    }
}

void TForm2::btSelecionarClick()
{
    QString folder;
    if (gui::FolderPicker::selectDirectory(wizard::kFolderCaption, folder, this))
        eDir->setText(folder);
}

platform::StringList TForm2::cssLines() const
{
    platform::StringList lines;
    for (const QString& line : css->toPlainText().split(QLatin1Char('\n')))
        lines.add(line.toStdString());
    return lines;
}

void TForm2::btContinuarClick()
{
    setCursor(Qt::WaitCursor);
    setEnabled(false);
    QCoreApplication::processEvents();

    DirList& list = *Form1->list;
    list.listName = gui::fileSystemBytes(eNome->text());
    list.outDir = gui::fileSystemBytes(eDir->text());

    // A failure is shown while the page still waits; once the message has been
    // read the page is usable again, so the name or the destination can be
    // corrected and the run repeated. Page 3 follows only a complete run.
    const bool generated = gui::runHandler([&] {
        try {
            generateListing(list);
        } catch (const page_folder_check::EPageFolderOverlap&) {
            // Refused before anything was written; said in the wizard's language.
            throw platform::Exception(
                "O diretório da listagem não pode ser o diretório listado, nem ficar dentro dele, "
                "nem contê-lo. Escolha outro destino ou outro nome.");
        }
    });

    setCursor(Qt::ArrowCursor);
    setEnabled(true);
    QCoreApplication::processEvents();
    if (!generated)
        return;

    Form3->show();
    hide();
}

void TForm2::generateListing(DirList& list)
{
    // Read on this thread; the worker only reads the copies and the pictures,
    // which nothing changes while the page waits.
    const bool listFiles = cArquivos->isChecked();
    const int maxLevel = c22->value();
    const platform::StringList lines = cssLines();

    wizard::RunProgress progress;
    const auto showProgress = [&] { eProgresso->setText(progress.line(eProgresso->fontMetrics(), eProgresso->width())); };
    showProgress();
    eProgresso->show();
    // Gone when the run ends, before a failure is shown.
    const auto hideProgress = qScopeGuard([this] { eProgresso->hide(); });
    gui::runBusy([&] { list.generate(listFiles, maxLevel, ImgDir->picture(), ImgArq->picture(), lines, &progress); },
                 showProgress);
}

void TForm2::btSairClick()
{
    close();
}
