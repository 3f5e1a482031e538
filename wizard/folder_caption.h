#pragma once
// The instruction both pages give the folder dialog.

#include <QString>

namespace wizard {

inline const QString kFolderCaption = QStringLiteral("Selecione um diretório");

} // namespace wizard
