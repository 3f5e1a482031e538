// Grabs every page, in the states a user sees, to PNG files in the build folder
// (snapshots/), so the pages' look can be reviewed without a desktop.

#include "running_wizard.h"

#include "qt/folder_picker.h"

#include <QImage>
#include <QTest>

class PageSnapshots : public QObject {
    Q_OBJECT

    void save(QWidget* page, const QString& name)
    {
        QVERIFY(QDir().mkpath(QStringLiteral(ORDIVEX_SNAPSHOT_DIR)));
        const QString file = QStringLiteral(ORDIVEX_SNAPSHOT_DIR "/") + name + QStringLiteral(".png");
        const QImage image = page->grab().toImage();
        QCOMPARE(image.size() / image.devicePixelRatio(), page->size());
        QVERIFY(image.save(file));
        qInfo("%s", qPrintable(file));
    }

private slots:
    void grabPages()
    {
        QTemporaryDir work;
        RunningWizard wizard;
        const QString source = makeSourceTree(work.path());

        save(Form1, QStringLiteral("page1-start"));
        gui::FolderPicker::queueAnswer(source);
        QTest::mouseClick(Form1->btSelecionar, Qt::LeftButton);
        save(Form1, QStringLiteral("page1-chosen"));
        QTest::mouseClick(Form1->btContinuar, Qt::LeftButton);

        save(Form2, QStringLiteral("page2-start"));
        QTest::keyClicks(Form2->eNome, QStringLiteral("Fotos & F"));
        Form2->eNome->insert(QStringLiteral("érias"));
        gui::FolderPicker::queueAnswer(work.path());
        QTest::mouseClick(Form2->btSelecionar, Qt::LeftButton);
        QTest::mouseClick(Form2->cSub, Qt::LeftButton);
        QTest::keyClick(Form2->c22, Qt::Key_Up);
        save(Form2, QStringLiteral("page2-filled"));
        QTest::mouseClick(Form2->btContinuar, Qt::LeftButton);

        QVERIFY(Form3->isVisible());
        save(Form3, QStringLiteral("page3"));
        QVERIFY(wizard.shownErrors.isEmpty());
    }
};

QTEST_MAIN(PageSnapshots)
#include "page_snapshots.moc"
