#pragma once
// The hand-off to the shell: the top page to the user's browser ("open",
// shown), its folder to the file manager (the default verb, shown normally).
// Nothing is reported when nothing opens. Under the test hook the call is
// written to the test log instead of made.

#include <string>

namespace win32 {

class Shell {
public:
    static void openPage(const std::string& page);
    static void openFolder(const std::string& folder);
};

} // namespace win32
