// A tool, not a test: writes a PNG of every wizard page, in the states a user
// sees (page 2 also while a run is held halfway, with its progress line), so
// the pages' look can be reviewed without a desktop.
//   page_snapshots [FOLDER]   (FOLDER defaults to snapshots/ in the build)
// The pictures go to FOLDER/scale-F for the scale factor F that QT_SCALE_FACTOR
// gives; without one, the tool runs itself at 1, 1.5 and 2 in turn.
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM names another.

#include "running_wizard.h"

#include "wizard/options_dialog.h"
#include "wizard/run_progress.h"

#include "qt/check_box.h"
#include "qt/folder_dialog.h"

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QSemaphore>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <cstdio>

namespace {

// Writes one page's picture; false, with the reason on stderr, when it cannot.
bool save(QWidget* page, const QString& folder, const QString& name)
{
    const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!page->grab().toImage().save(file)) {
        std::fprintf(stderr, "page_snapshots: cannot write %s\n", qPrintable(file));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

bool snapshotPages(const QString& folder)
{
    QTemporaryDir work;
    RunningWizard wizard;
    const QString source = makeSourceTree(work.path());
    bool saved = true;

    saved &= save(Form1, folder, QStringLiteral("page1-start"));
    gui::FolderDialog::queueAnswer(source);
    QTest::mouseClick(Form1->btSelecionar, Qt::LeftButton);
    saved &= save(Form1, folder, QStringLiteral("page1-chosen"));
    QTest::mouseClick(Form1->btContinuar, Qt::LeftButton);

    saved &= save(Form2, folder, QStringLiteral("page2-start"));
    QTest::keyClicks(Form2->eNome, QStringLiteral("Fotos & F"));
    Form2->eNome->insert(QStringLiteral("érias"));
    gui::FolderDialog::queueAnswer(work.path());
    QTest::mouseClick(Form2->btSelecionar, Qt::LeftButton);
    QTest::mouseClick(Form2->cSub, Qt::LeftButton);
    QTest::keyClick(Form2->c22, Qt::Key_Up);
    saved &= save(Form2, folder, QStringLiteral("page2-filled"));

    // The options dialog with one option ticked, and page 2 after it.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TFormOpcoes*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            std::fprintf(stderr, "page_snapshots: the options dialog did not open\n");
            saved = false;
            return;
        }
        // Every option on: the longest line page 2 shows.
        for (gui::CheckBox* box : dialog->cOpcoes)
            QTest::mouseClick(box, Qt::LeftButton);
        saved &= save(dialog, folder, QStringLiteral("options-dialog"));
        QTest::mouseClick(dialog->btOK, Qt::LeftButton);
    });
    QTest::mouseClick(Form2->btOpcoes, Qt::LeftButton);
    saved &= save(Form2, folder, QStringLiteral("page2-options"));

    // The run is held after its first folder's page, long enough for the
    // progress line to show it, and grabbed there.
    QSemaphore reached;
    QSemaphore proceed;
    std::atomic<bool> held{false};
    wizard::RunProgress::setFolderWrittenHook([&] {
        if (!held.exchange(true)) {
            reached.release();
            proceed.acquire();
        }
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!reached.tryAcquire())
            return;
        poll.stop();
        QTimer::singleShot(500, [&] {
            saved &= save(Form2, folder, QStringLiteral("page2-running"));
            proceed.release();
        });
    });
    poll.start(10);
    QTest::mouseClick(Form2->btContinuar, Qt::LeftButton);
    wizard::RunProgress::setFolderWrittenHook({});

    if (!Form3->isVisible() || !wizard.shownErrors.isEmpty()) {
        std::fprintf(stderr, "page_snapshots: the run did not reach page 3: %s\n",
                     qPrintable(wizard.shownErrors.join(QStringLiteral("; "))));
        return false;
    }
    saved &= save(Form3, folder, QStringLiteral("page3"));
    return saved;
}

} // namespace

// The scale factor is read when Qt starts, so each one takes a run of its own.
int snapshotEachScale(int argc, char** argv)
{
    QCoreApplication qt(argc, argv);
    int status = 0;
    for (const char* factor : {"1", "1.5", "2"}) {
        qputenv("QT_SCALE_FACTOR", factor);
        status |= QProcess::execute(QCoreApplication::applicationFilePath(), qt.arguments().mid(1));
    }
    return status == 0 ? 0 : 1;
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        return snapshotEachScale(argc, argv);
    QApplication qt(argc, argv);
    const QString folder = (argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(ORDIVEX_SNAPSHOT_DIR)) +
                           QStringLiteral("/scale-") + qEnvironmentVariable("QT_SCALE_FACTOR");
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "page_snapshots: cannot make %s\n", qPrintable(folder));
        return 1;
    }
    return snapshotPages(folder) ? 0 : 1;
}
