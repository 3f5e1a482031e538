#include "platform/picture.h"

#include "platform/create_file.h"

namespace platform {

void Picture::saveToFile(const std::string& path) const
{
    saveBytesToFile(path, bytes_);
}

} // namespace platform
