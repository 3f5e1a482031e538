#include "qt/qt_start.h"

#include <QByteArray>
#include <QList>

#include <cstdio>
#include <cstdlib>

namespace gui {
namespace {

// Qt's messages while it starts: held back, since a failed start would bury
// the one line that tells under Qt's own, and handed on once it has started.
struct HeldMessage {
    QtMsgType type;
    QString text;
};
QList<HeldMessage>* held = nullptr;

QString displayInUse()
{
    const QString x11 = qEnvironmentVariable("DISPLAY");
    return x11.isEmpty() ? qEnvironmentVariable("WAYLAND_DISPLAY") : x11;
}

QString noDisplayLine(const QString& display)
{
    if (display.isEmpty())
        return QStringLiteral("ordivex: não há tela gráfica (DISPLAY não definida): "
                              "o assistente precisa de uma sessão gráfica");
    return QStringLiteral("ordivex: não foi possível abrir a tela gráfica \"%1\": "
                          "o assistente precisa de uma sessão gráfica")
        .arg(display);
}

void holdWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        // Qt would abort once this returns: nothing of it is left to clean up.
        std::fputs(noDisplayLine(displayInUse()).toLocal8Bit().constData(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    held->append({type, qFormatLogMessage(type, context, text)});
}

} // namespace

std::unique_ptr<QApplication> startQt(int& argc, char** argv)
{
    QList<HeldMessage> messages;
    held = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(holdWhileStarting);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    held = nullptr;
    for (const HeldMessage& message : messages) {
        if (previous != nullptr)
            previous(message.type, QMessageLogContext(), message.text);
        else
            std::fprintf(stderr, "%s\n", message.text.toLocal8Bit().constData());
    }
    return application;
}

} // namespace gui
