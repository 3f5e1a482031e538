#pragma once
// A picture held as the bytes of its file (a Windows BMP for the icons); the
// page tree gets those bytes unchanged.

#include <string>
#include <utility>

namespace platform {

class Picture {
public:
    Picture() = default;
    explicit Picture(std::string fileBytes) : bytes_(std::move(fileBytes)) {}

    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

} // namespace platform
