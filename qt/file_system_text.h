#pragma once
// Names and paths cross between the pages and the engine as the file system's
// bytes; both directions go through here so they are decoded the way they were
// encoded.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>
#include <string_view>

namespace gui {

inline std::string fileSystemBytes(const QString& text)
{
    return QFile::encodeName(text).toStdString();
}

inline QString displayText(std::string_view bytes)
{
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

} // namespace gui
