#pragma once
// Names the system itself will not let a user open, whatever the file system
// would store: on Windows, device names (CON, aux.txt, ...), a name ending in a
// dot or a space, and the characters \ / : * ? " < > | and controls. Explorer
// and the browsers refuse such a folder even where the long path form made it.
// On POSIX systems every name a file system takes can be opened.

#include <string_view>

namespace platform {

bool systemRefusesName(std::string_view name);

} // namespace platform
