// "Sair" and the window's close box end the program from every page. Each row
// runs in a process of its own (see CMakeLists.txt): a request to terminate
// cannot be taken back.

#include "running_wizard.h"

#include "qt/folder_dialog.h"

#include <QTest>

// Each row walks the wizard to one page, then asks it to end by Alt+A, the accelerator of "S&air",
// or by closing the window, and waits for the request to terminate. Later pages are reached
// through the earlier ones, since page 2 needs a chosen source and page 3 a finished run. The
// folder answers are queued before the click that opens the dialog.
class WizardExitTest : public QObject {
    Q_OBJECT

private slots:
    void endsTheProgram_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("page1-sair") << 1 << false;
        QTest::newRow("page2-sair") << 2 << false;
        QTest::newRow("page2-close") << 2 << true;
        QTest::newRow("page3-sair") << 3 << false;
        QTest::newRow("page3-close") << 3 << true;
    }
    void endsTheProgram()
    {
        QFETCH(int, page);
        QFETCH(bool, closeBox);
        QTemporaryDir work;
        RunningWizard wizard;
        const QString source = makeSourceTree(work.path());
        gui::PageFrame* shown = Form1;
        if (page >= 2) {
            gui::FolderDialog::queueAnswer(source);
            QTest::mouseClick(Form1->btSelecionar, Qt::LeftButton);
            QTest::mouseClick(Form1->btContinuar, Qt::LeftButton);
            shown = Form2;
        }
        if (page == 3) {
            QTest::keyClicks(Form2->eNome, QStringLiteral("Lista"));
            // The listing goes to "Lista" beside the source folder, not inside it, where the run
            // would be refused and page 3 never shown.
            gui::FolderDialog::queueAnswer(work.path());
            QTest::mouseClick(Form2->btSelecionar, Qt::LeftButton);
            QTest::mouseClick(Form2->btContinuar, Qt::LeftButton);
            shown = Form3;
        }
        QVERIFY(shown->isVisible());
        QVERIFY(!gui::Application::instance()->terminateRequested());
        if (closeBox) {
            shown->close();
        } else {
            activateWindow(shown);
            QTest::keyClick(shown, Qt::Key_A, Qt::AltModifier);
        }
        // The shortcut holds the button down briefly before it acts, so the request may come after
        // keyClick returns.
        QTRY_VERIFY(gui::Application::instance()->terminateRequested());
        QVERIFY(wizard.shownErrors.isEmpty());
    }
};

QTEST_MAIN(WizardExitTest)
#include "wizard_exit_test.moc"
