/*
 * Opens a path with the desktop's handler, or passes it to the recorder instead while one is set.
 */
#include "platform/qt/shell.h"

#include <QDesktopServices>

namespace platform::qt {
namespace {

Shell::Recorder& recorder()
{
    static Shell::Recorder instance;
    return instance;
}

} // namespace

void Shell::open(const QString& path)
{
    if (recorder()) {
        recorder()(path);
        return;
    }
    QDesktopServices::openUrl(urlForPath(path));
}

QUrl Shell::urlForPath(const QString& path)
{
    qsizetype leading = 0;
    while (leading < path.size() && path.at(leading) == QLatin1Char('/'))
        ++leading;
    // Qt takes "//a/b" as a path on host "a", so several leading slashes shrink to one: "/a/b".
    const QString local = leading > 1 ? path.mid(leading - 1) : path;
    return QUrl::fromLocalFile(local);
}

void Shell::setRecorder(Recorder replacement)
{
    recorder() = std::move(replacement);
}

} // namespace platform::qt
