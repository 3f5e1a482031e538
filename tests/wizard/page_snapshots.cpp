// Grabs every page, in the states a user sees, to PNG files in the build folder
// (snapshots/scale-F/ for the scale factor F the run was started with), so the
// pages' look can be reviewed without a desktop: before, during and after a
// run. The controls that a larger glyph or box would cut are checked to draw
// whole at that scale.

#include "running_wizard.h"

#include "wizard/run_progress.h"

#include "qt/folder_picker.h"

#include <QImage>
#include <QSemaphore>
#include <QTest>
#include <QTimer>

#include <atomic>

namespace {

QString scaleFactor()
{
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    return factor.isEmpty() ? QStringLiteral("1") : QString::fromLatin1(factor);
}

// The part of a page's grab that a control covers, in device pixels.
QImage controlImage(const QImage& page, const QWidget* control)
{
    const qreal ratio = page.devicePixelRatio();
    const QRect box = control->geometry();
    const int left = qRound(box.x() * ratio);
    const int top = qRound(box.y() * ratio);
    const QRect pixels(left, top, qRound((box.x() + box.width()) * ratio) - left,
                       qRound((box.y() + box.height()) * ratio) - top);
    return page.copy(pixels).convertToFormat(QImage::Format_RGB32);
}

bool isInk(QRgb pixel, int lighterThan)
{
    return qGray(pixel) < lighterThan;
}

// The step number ends before its box does: no glyph is cut at the right edge.
// Only the header rows count; the picture starts below them.
void checkStepNumberWhole(const QImage& page, const QWidget* label)
{
    const QImage image = controlImage(page, label);
    const int headerRows = qMin(image.height(), qRound(gui::PageFrame::kHeaderHeight * page.devicePixelRatio()));
    for (int x = image.width() - 2; x < image.width(); ++x)
        for (int y = 0; y < headerRows; ++y)
            QVERIFY2(!isInk(image.pixel(x, y), 240),
                     qPrintable(QStringLiteral("%1 cut at x %2, y %3").arg(label->objectName()).arg(x).arg(y)));
}

// The box's frame is drawn along all four borders of the control, so none of
// it lies outside. The frame is the darkest of the box; the inside is light.
void checkBoxWhole(const QImage& page, const QWidget* box)
{
    const QImage image = controlImage(page, box);
    const int w = image.width();
    const int h = image.height();
    const auto framed = [&](auto pixelAt, int length) {
        int dark = 0;
        for (int i = 0; i < length; ++i)
            dark += isInk(pixelAt(i), 200) ? 1 : 0;
        return dark * 2 >= length;
    };
    const auto near = [&](auto pixelAt, int length) {
        // The frame may fall on the last or the next-to-last pixel row.
        return framed([&](int i) { return pixelAt(i, 0); }, length) ||
               framed([&](int i) { return pixelAt(i, 1); }, length);
    };
    const QString name = box->objectName();
    QVERIFY2(near([&](int i, int in) { return image.pixel(in, i); }, h), qPrintable(name + QStringLiteral(" left")));
    QVERIFY2(near([&](int i, int in) { return image.pixel(w - 1 - in, i); }, h),
             qPrintable(name + QStringLiteral(" right")));
    QVERIFY2(near([&](int i, int in) { return image.pixel(i, in); }, w), qPrintable(name + QStringLiteral(" top")));
    QVERIFY2(near([&](int i, int in) { return image.pixel(i, h - 1 - in); }, w),
             qPrintable(name + QStringLiteral(" bottom")));
}

} // namespace

class PageSnapshots : public QObject {
    Q_OBJECT

    QImage save(QWidget* page, const QString& name)
    {
        const QString folder = QStringLiteral(ORDIVEX_SNAPSHOT_DIR "/scale-") + scaleFactor();
        const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
        const QImage image = page->grab().toImage();
        [&] {
            QVERIFY(QDir().mkpath(folder));
            QCOMPARE(image.size() / image.devicePixelRatio(), page->size());
            QVERIFY(image.save(file));
        }();
        qInfo("%s", qPrintable(file));
        return image;
    }

private slots:
    void grabPages()
    {
        QTemporaryDir work;
        RunningWizard wizard;
        const QString source = makeSourceTree(work.path());

        checkStepNumberWhole(save(Form1, QStringLiteral("page1-start")), Form1->Label2);
        gui::FolderPicker::queueAnswer(source);
        QTest::mouseClick(Form1->btSelecionar, Qt::LeftButton);
        save(Form1, QStringLiteral("page1-chosen"));
        QTest::mouseClick(Form1->btContinuar, Qt::LeftButton);

        checkStepNumberWhole(save(Form2, QStringLiteral("page2-start")), Form2->Label3);
        QTest::keyClicks(Form2->eNome, QStringLiteral("Fotos & F"));
        Form2->eNome->insert(QStringLiteral("érias"));
        gui::FolderPicker::queueAnswer(work.path());
        QTest::mouseClick(Form2->btSelecionar, Qt::LeftButton);
        QTest::mouseClick(Form2->cSub, Qt::LeftButton);
        QTest::keyClick(Form2->c22, Qt::Key_Up);
        const QImage filled = save(Form2, QStringLiteral("page2-filled"));
        checkBoxWhole(filled, Form2->cArquivos);
        checkBoxWhole(filled, Form2->cSub);

        // The run is held after its first folder, long enough for the progress
        // line to show it.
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
        bool grabbedRunning = false;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!reached.tryAcquire())
                return;
            poll.stop();
            QTimer::singleShot(500, [&] {
                save(Form2, QStringLiteral("page2-running"));
                grabbedRunning = Form2->eProgresso->isVisible();
                proceed.release();
            });
        });
        poll.start(10);
        QTest::mouseClick(Form2->btContinuar, Qt::LeftButton);
        wizard::RunProgress::setFolderWrittenHook({});
        QVERIFY(grabbedRunning);

        QVERIFY(Form3->isVisible());
        checkStepNumberWhole(save(Form3, QStringLiteral("page3")), Form3->Label4);
        QVERIFY(wizard.shownErrors.isEmpty());
    }
};

QTEST_MAIN(PageSnapshots)
#include "page_snapshots.moc"
