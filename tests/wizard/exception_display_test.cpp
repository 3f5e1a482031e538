// The exception display: which texts it shows, the box it shows them in, and
// that an error escaping an event handler reaches it once and goes no further.

#include "platform/exception.h"
#include "qt/application.h"
#include "qt/exception_display.h"
#include "qt/handler.h"

#include <QMessageBox>
#include <QPushButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <memory>
#include <stdexcept>

using gui::ExceptionDisplay;

// Checks wording, box and error capture without a box blocking the run: a recorder installed once
// takes each shown text into a list. The list is emptied before each test function and each data
// row, so comparing it whole proves both the text and how often it was shown. Errors enter through
// runHandler, whose false result says that the handler threw. The last test takes the recorder out
// to meet the real modal box and puts it back afterwards.
class ExceptionDisplayTest : public QObject {
    Q_OBJECT

    std::unique_ptr<gui::Application> application;
    QStringList shown;

private slots:
    void initTestCase()
    {
        application = std::make_unique<gui::Application>();
        // The box test expects this title on the window although it hands makeBox nothing but the
        // text.
        application->setTitle(QStringLiteral("Ordivex (Beta)"));
        ExceptionDisplay::setRecorder([this](const QString& text) { shown.append(text); });
    }
    void init() { shown.clear(); }
    void cleanupTestCase()
    {
        // The recorder's lambda holds this object's address, so it is taken out before the object
        // goes.
        ExceptionDisplay::setRecorder({});
        application.reset();
    }

    void fullStopRule_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("text");
        // Nothing is added to an empty message, yet show still delivers one entry, an empty text.
        QTest::newRow("empty stays empty") << QByteArray() << QByteArray();
        QTest::newRow("letter") << QByteArray("Cannot create file /a/b") << QByteArray("Cannot create file /a/b.");
        QTest::newRow("digit") << QByteArray("Erro 5") << QByteArray("Erro 5.");
        // The rows straddle one boundary in the last byte: from 0x2F up a full stop is added, from
        // 0x2E down it is not. So "a?", ending in 0x3F, becomes "a?.", while "(a)", ending in
        // 0x29, stays as it is.
        QTest::newRow("slash 0x2F") << QByteArray("/") << QByteArray("/.");
        QTest::newRow("colon") << QByteArray("a:") << QByteArray("a:.");
        QTest::newRow("full stop 0x2E") << QByteArray("Done.") << QByteArray("Done.");
        QTest::newRow("hyphen 0x2D") << QByteArray("a-") << QByteArray("a-");
        QTest::newRow("comma") << QByteArray("a,") << QByteArray("a,");
        QTest::newRow("exclamation") << QByteArray("a!") << QByteArray("a!");
        QTest::newRow("double quote") << QByteArray("\"a\"") << QByteArray("\"a\"");
        QTest::newRow("apostrophe") << QByteArray("'a'") << QByteArray("'a'");
        QTest::newRow("closing parenthesis") << QByteArray("(a)") << QByteArray("(a)");
        QTest::newRow("space") << QByteArray("a ") << QByteArray("a ");
        QTest::newRow("newline") << QByteArray("a\n") << QByteArray("a\n");
        QTest::newRow("question mark 0x3F") << QByteArray("a?") << QByteArray("a?.");
        QTest::newRow("closing bracket") << QByteArray("[a]") << QByteArray("[a].");
        // The last character is the two bytes C3 A9. As an unsigned value 0xA9 lies above 0x2E and
        // gets the stop; read as a signed char it would be -87 and fall on the wrong side.
        QTest::newRow("non-ASCII last byte") << QByteArray("/tmp/caf\xc3\xa9") << QByteArray("/tmp/caf\xc3\xa9.");
    }
    void fullStopRule()
    {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, text);
        QCOMPARE(QByteArray::fromStdString(gui::exceptionDisplayText(message.toStdString())), text);
        ExceptionDisplay::show(message.toStdString());
        QCOMPARE(shown, QStringList({QString::fromUtf8(text)}));
    }

    void eachKindOfErrorShowsItsText_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("file creation") << 0 << QStringList({QStringLiteral("Cannot create file /x/res/estilo.css.")});
        // An abort leaves the list empty, but runHandler must still return false for it.
        QTest::newRow("silent abort") << 1 << QStringList();
        QTest::newRow("standard exception") << 2 << QStringList({QStringLiteral("sem memória.")});
        QTest::newRow("without a message") << 3 << QStringList({QString()});
    }
    void eachKindOfErrorShowsItsText()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, texts);
        const bool completed = gui::runHandler([&] {
            switch (kind) {
            case 0:
                throw platform::EFCreateError("/x/res/estilo.css");
            case 1:
                throw platform::EAbort();
            case 2:
                throw std::runtime_error("sem memória");
            default:
                // An int carries no message to read, so one empty text is expected, not an empty
                // list.
                throw 42;
            }
        });
        QVERIFY(!completed);
        QCOMPARE(shown, texts);
    }

    void aHandlerThatSucceedsShowsNothing()
    {
        int runs = 0;
        QVERIFY(gui::runHandler([&] { ++runs; }));
        QCOMPARE(runs, 1);
        QVERIFY(shown.isEmpty());
    }

    void boxIsAnApplicationModalErrorWithOk()
    {
        // The markup and the ampersand must come back as typed; with rich text the tags would turn
        // into bold type.
        const std::unique_ptr<QMessageBox> box = ExceptionDisplay::makeBox(QStringLiteral("<b>a</b> & b."));
        QCOMPARE(box->windowTitle(), QStringLiteral("Ordivex (Beta)"));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box->windowModality(), Qt::ApplicationModal);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->text(), QStringLiteral("<b>a</b> & b."));
    }

    void realBoxIsShownAndDismissed()
    {
        // Without the recorder the real box comes up, modal; pressing its OK
        // lets the handler's caller go on.
        ExceptionDisplay::setRecorder({});
        QString seen;
        Qt::WindowModality modality = Qt::NonModal;
        QTimer poll;
        // runHandler does not return while the modal box is open, so the click has to come from a
        // timer that fires inside the box's own event loop.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(window);
                if (box != nullptr && box->isVisible()) {
                    seen = box->text();
                    modality = box->windowModality();
                    box->button(QMessageBox::Ok)->click();
                }
            }
        });
        poll.start(10);
        gui::runHandler([] { throw platform::EFCreateError("/z"); });
        poll.stop();
        // Put back before the comparisons, because a failing QCOMPARE leaves the function at once.
        ExceptionDisplay::setRecorder([this](const QString& text) { shown.append(text); });
        QCOMPARE(seen, QStringLiteral("Cannot create file /z."));
        QCOMPARE(modality, Qt::ApplicationModal);
    }
};

QTEST_MAIN(ExceptionDisplayTest)
#include "exception_display_test.moc"
