#pragma once
// The hand-off to the desktop: a page goes to the default browser, a folder to
// the file manager, as the desktop's URL handlers (xdg-open) decide. Nothing is
// reported when nothing opens. Tests record the paths instead.

#include <QString>
#include <QUrl>

#include <functional>

namespace gui {

class Shell {
public:
    using Recorder = std::function<void(const QString& path)>;

    // Opens a local page or folder; the result is ignored.
    static void open(const QString& path);
    // The file: URL for a local path. A path beginning "//" (a destination of
    // "/" joined with a name) is the same file as with one "/", but as a URL it
    // would name a host, so the leading separators count once.
    static QUrl urlForPath(const QString& path);

    // While a recorder is set, paths go to it instead of the desktop.
    static void setRecorder(Recorder recorder);
};

} // namespace gui
