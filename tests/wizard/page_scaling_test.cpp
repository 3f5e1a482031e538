// The pages at the scale factor the test runs at (CTest runs it at 1, 1.5 and
// 2): the controls that a larger glyph or box would cut draw whole, the step
// numbers and the two check boxes.

#include "running_wizard.h"

#include "qt/folder_dialog.h"

#include <QImage>
#include <QTest>

namespace {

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

bool isInk(QRgb pixel, int darkerThan)
{
    return qGray(pixel) < darkerThan;
}

QImage grabbed(QWidget* page)
{
    const QImage image = page->grab().toImage();
    [&] { QCOMPARE(image.size() / image.devicePixelRatio(), page->size()); }();
    return image;
}

} // namespace

class PageScalingTest : public QObject {
    Q_OBJECT

    // The step number ends before its box does: no glyph is cut at the right
    // edge. Only the header rows count; the picture starts below them.
    void checkStepNumberWhole(QWidget* page, const QWidget* label)
    {
        const QImage pageImage = grabbed(page);
        const QImage image = controlImage(pageImage, label);
        const int headerRows =
            qMin(image.height(), qRound(gui::PageFrame::kHeaderHeight * pageImage.devicePixelRatio()));
        for (int x = image.width() - 2; x < image.width(); ++x)
            for (int y = 0; y < headerRows; ++y)
                QVERIFY2(!isInk(image.pixel(x, y), 240),
                         qPrintable(QStringLiteral("%1 cut at x %2, y %3").arg(label->objectName()).arg(x).arg(y)));
    }

    // The box's frame, the darkest of it, runs along all four borders of the
    // control (on the last or the next-to-last pixel row), so none of it lies
    // outside.
    void checkBoxWhole(QWidget* page, const QWidget* box)
    {
        const QImage image = controlImage(grabbed(page), box);
        const int w = image.width();
        const int h = image.height();
        const auto framed = [](auto pixelAt, int length) {
            for (int in = 0; in < 2; ++in) {
                int dark = 0;
                for (int i = 0; i < length; ++i)
                    dark += isInk(pixelAt(i, in), 200) ? 1 : 0;
                if (dark * 2 >= length)
                    return true;
            }
            return false;
        };
        const QString name = box->objectName();
        QVERIFY2(framed([&](int i, int in) { return image.pixel(in, i); }, h), qPrintable(name + " left"));
        QVERIFY2(framed([&](int i, int in) { return image.pixel(w - 1 - in, i); }, h), qPrintable(name + " right"));
        QVERIFY2(framed([&](int i, int in) { return image.pixel(i, in); }, w), qPrintable(name + " top"));
        QVERIFY2(framed([&](int i, int in) { return image.pixel(i, h - 1 - in); }, w), qPrintable(name + " bottom"));
    }

private slots:
    void controlsDrawWhole()
    {
        QTemporaryDir work;
        RunningWizard wizard;
        const QString source = makeSourceTree(work.path());

        checkStepNumberWhole(Form1, Form1->Label2);
        gui::FolderDialog::queueAnswer(source);
        QTest::mouseClick(Form1->btSelecionar, Qt::LeftButton);
        QTest::mouseClick(Form1->btContinuar, Qt::LeftButton);

        checkStepNumberWhole(Form2, Form2->Label3);
        checkBoxWhole(Form2, Form2->cArquivos);
        checkBoxWhole(Form2, Form2->cSub);
        QTest::mouseClick(Form2->cSub, Qt::LeftButton);
        QTest::mouseClick(Form2->cArquivos, Qt::LeftButton);
        checkBoxWhole(Form2, Form2->cArquivos);
        checkBoxWhole(Form2, Form2->cSub);

        QTest::keyClicks(Form2->eNome, QStringLiteral("Escala"));
        gui::FolderDialog::queueAnswer(work.path());
        QTest::mouseClick(Form2->btSelecionar, Qt::LeftButton);
        QTest::mouseClick(Form2->btContinuar, Qt::LeftButton);
        QVERIFY(Form3->isVisible());
        checkStepNumberWhole(Form3, Form3->Label4);
        QVERIFY(wizard.shownErrors.isEmpty());
    }
};

QTEST_MAIN(PageScalingTest)
#include "page_scaling_test.moc"
