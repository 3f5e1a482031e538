/*
 * Decides from the text alone whether Windows would refuse a file name: one that is empty, ends in
 * a dot or space, holds a control or reserved character, or names a device.
 */
#include "platform/system_names.h"

#include <array>
#include <cctype>

namespace platform {
namespace {

constexpr std::string_view kRefusedCharacters = "\\/:*?\"<>|";
constexpr std::array<std::string_view, 4> kDevices = {"CON", "PRN", "AUX", "NUL"};
constexpr std::array<std::string_view, 2> kNumberedDevices = {"COM", "LPT"};

bool sameLetters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // The cast matters: toupper is undefined for a negative char, which bytes above 0x7F can be.
    for (std::size_t k = 0; k < a.size(); ++k)
        if (std::toupper(static_cast<unsigned char>(a[k])) != std::toupper(static_cast<unsigned char>(b[k])))
            return false;
    return true;
}

// A device name stays one with any extension and with spaces before it.
bool isDeviceName(std::string_view name)
{
    // The base stops at the first dot and then loses its trailing spaces: "con .tar.gz" gives "con
    // ", then "con", which matches CON.
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.remove_suffix(1);
    for (std::string_view device : kDevices)
        if (sameLetters(base, device))
            return true;
    // COM1 to COM9 and LPT1 to LPT9 match; COM, COM0 and COM10 do not.
    if (base.size() == 4 && base[3] >= '1' && base[3] <= '9')
        for (std::string_view device : kNumberedDevices)
            if (sameLetters(base.substr(0, 3), device))
                return true;
    return false;
}

} // namespace

bool systemRefusesName(std::string_view name)
{
    if (name.empty() || name.back() == '.' || name.back() == ' ')
        return true;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || kRefusedCharacters.find(c) != std::string_view::npos)
            return true;
    return isDeviceName(name);
}

} // namespace platform
