#include "qt/folder_dialog.h"

#include "platform/path.h"
#include "qt/file_system_text.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <deque>
#include <optional>

namespace gui {
namespace {

std::deque<std::optional<QString>>& queue()
{
    static std::deque<std::optional<QString>> answers;
    return answers;
}

QString& caption()
{
    static QString last;
    return last;
}

// The chosen folder as the program keeps it: absolute, no trailing separator.
QString pickedPath(const QString& chosen)
{
    return displayText(
        platform::absoluteFolderPath(fileSystemBytes(chosen), fileSystemBytes(QDir::currentPath())));
}

QString& startedIn()
{
    static QString last;
    return last;
}

std::optional<QString> askUser(const QString& title, QWidget* owner, const QString& startFolder)
{
    QFileDialog dialog(owner, title);
    dialog.setFileMode(QFileDialog::Directory);
    // Qt's own dialog whatever the desktop offers: a desktop's dialog may
    // create a typed folder that does not exist. Read-only, this one has no
    // way to create, rename or delete anything; it only confirms folders that
    // exist.
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog | QFileDialog::ReadOnly);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setWindowModality(Qt::ApplicationModal);
    // Where it is told to open, else the user's own folder; nothing chosen
    // in advance.
    dialog.setDirectory(startFolder.isEmpty() ? QDir::homePath() : startFolder);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty() || !QFileInfo(chosen.front()).isDir())
        return std::nullopt;
    return chosen.front();
}

} // namespace

bool FolderDialog::selectDirectory(const QString& title, QString& path, QWidget* owner,
                                   const QString& startFolder)
{
    caption() = title;
    startedIn() = startFolder;
    std::optional<QString> answer;
    if (!queue().empty()) {
        answer = queue().front();
        queue().pop_front();
    } else {
        answer = askUser(title, owner, startFolder);
    }
    if (!answer)
        return false;
    path = pickedPath(*answer);
    return true;
}

QString FolderDialog::lastStartFolder()
{
    return startedIn();
}

void FolderDialog::queueAnswer(const QString& folder)
{
    queue().emplace_back(folder);
}

void FolderDialog::queueCancel()
{
    queue().emplace_back(std::nullopt);
}

int FolderDialog::queuedAnswers()
{
    return static_cast<int>(queue().size());
}

QString FolderDialog::lastCaption()
{
    return caption();
}

} // namespace gui
