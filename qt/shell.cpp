/*
 * Hands a local path to the desktop as a file: URL, unless a recorder takes it first.
 */
#include "qt/shell.h"

#include "qt/recorder_seam.h"

#include <QDesktopServices>

namespace gui {

void Shell::open(const QString& path)
{
    if (RecorderSeam<Shell>::record(path))
        return;
    QDesktopServices::openUrl(urlForPath(path));
}

QUrl Shell::urlForPath(const QString& path)
{
    qsizetype leading = 0;
    while (leading < path.size() && path.at(leading) == QLatin1Char('/'))
        ++leading;
    // Keeps one slash of a run: "//etc" has leading 2, so mid(1) gives "/etc".
    const QString local = leading > 1 ? path.mid(leading - 1) : path;
    return QUrl::fromLocalFile(local);
}

void Shell::setRecorder(Recorder recorder)
{
    RecorderSeam<Shell>::set(std::move(recorder));
}

} // namespace gui
