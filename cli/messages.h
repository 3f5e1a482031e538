#pragma once
// The batch command's own words. Every message is one line on stderr after
// "ordivex-cli: "; what the command says itself reads "cannot WHAT: REASON",
// with each path or value it names in single quotes. The reason is the
// system's text where the system gave one. The file errors of the page tree
// ("Cannot create file PATH", "Cannot write file PATH") keep their own form.

#include <string>
#include <string_view>

namespace cli {

inline std::string quoted(std::string_view value)
{
    return "'" + std::string(value) + "'";
}

inline std::string cannot(std::string_view what, std::string_view reason)
{
    return "cannot " + std::string(what) + ": " + std::string(reason);
}

} // namespace cli
