#pragma once
// The folder-browse call: Qt's own directory chooser (never the desktop's),
// folders only, opened in the folder it is given or else the user's home
// folder, with nothing chosen in advance; it confirms existing folders and
// never creates one. Tests queue the
// answers the next calls give instead of a dialog.

#include <QString>

class QWidget;

namespace gui {

class FolderDialog {
public:
    // True only when the user confirms; `path` then holds the folder's absolute
    // path, without a trailing "/" except for "/" itself. On cancel `path` is
    // left as it was.
    static bool selectDirectory(const QString& caption, QString& path, QWidget* owner = nullptr,
                                const QString& startFolder = QString());

    // Test seam: the next call confirms `folder` (made absolute like a real
    // answer) or is cancelled, without showing anything.
    static void queueAnswer(const QString& folder);
    static void queueCancel();
    static int queuedAnswers();
    // The caption of the last call, answered from the queue or not.
    static QString lastCaption();
    // The folder the last call opened in (empty: the home folder).
    static QString lastStartFolder();
};

} // namespace gui
