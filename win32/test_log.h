#pragma once
// The test hook: when the environment variable ORDIVEX_TEST_LOG names a file,
// the program appends a line there for each page shown, each folder dialog,
// each error shown, the start and end of each run, and hands the shell
// nothing: the shell call is written down instead. Tests drive the real program through it; a user never sets it.

#include <string_view>

namespace win32 {

class TestLog {
public:
    static bool active();
    // One line: the fields joined with tabs, UTF-8, ended by "\n".
    static void write(std::initializer_list<std::string_view> fields);
};

} // namespace win32
