/*
 * Asks the user for a folder, or takes the answer from a queue filled beforehand.
 * selectDirectory() notes the caption, takes the oldest queued answer if there is one and
 * otherwise opens the dialog; either way the answer goes through pickedPath(). The queue and the
 * last caption are shared by all callers and have no lock.
 */
#include "qt/folder_picker.h"

#include "platform/path.h"
#include "qt/file_system_text.h"

#include <QDir>
#include <QFileDialog>

#include <deque>
#include <optional>

namespace gui {
namespace {

// An entry without a value stands for a cancelled dialog. The unnamed namespace keeps this queue
// apart from the one of the same name in folder_dialog.cpp.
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
    // A relative answer is resolved against the current folder at the time of the call.
    return displayText(
        platform::absoluteFolderPath(fileSystemBytes(chosen), fileSystemBytes(QDir::currentPath())));
}

std::optional<QString> askUser(const QString& title, QWidget* owner)
{
    QFileDialog dialog(owner, title);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty())
        return std::nullopt;
    return chosen.front();
}

} // namespace

bool FolderPicker::selectDirectory(const QString& title, QString& path, QWidget* owner)
{
    caption() = title;
    std::optional<QString> answer;
    if (!queue().empty()) {
        answer = queue().front();
        queue().pop_front();
    } else {
        answer = askUser(title, owner);
    }
    if (!answer)
        return false;
    // Written only on a confirmed answer, so a cancel leaves the caller's path as it was.
    path = pickedPath(*answer);
    return true;
}

void FolderPicker::queueAnswer(const QString& folder)
{
    queue().emplace_back(folder);
}

void FolderPicker::queueCancel()
{
    queue().emplace_back(std::nullopt);
}

int FolderPicker::queuedAnswers()
{
    return static_cast<int>(queue().size());
}

QString FolderPicker::lastCaption()
{
    return caption();
}

} // namespace gui
