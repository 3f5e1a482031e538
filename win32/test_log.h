#pragma once
// The test hook: when the environment variable ORDIVEX_TEST_LOG names a file,
// the program appends a line there for each page shown, each folder dialog,
// each error shown, the start and end of each run, each change of a control's
// state (an edit's text, a check box's mark, the depth, whether the pointer is
// over a button) and each move of a page, and hands the shell nothing: the shell call
// is written down instead. It also says when what it shows is ready for input,
// so a test waits for that rather than for a while. Tests drive the real
// program through it; a user never sets it.

#include <cstdint>
#include <string_view>

namespace win32 {

class TestLog {
public:
    static bool active();
    // One line: the fields joined with tabs, UTF-8, ended by "\n".
    static void write(std::initializer_list<std::string_view> fields);

    // Called by the message loop before it waits: when it has nothing left to
    // do, painting included, and a line was written since it last had nothing
    // to do, writes "idle". What the pages show is then drawn and every input
    // that came before has been handled.
    static void idle();
    // While one lives, around a system box or dialog that runs its own loop:
    // writes `event` once that window is up, holds the focus and is drawn.
    class ModalReady {
    public:
        explicit ModalReady(std::string_view event);
        ~ModalReady();
        ModalReady(const ModalReady&) = delete;
        ModalReady& operator=(const ModalReady&) = delete;

    private:
        std::uintptr_t timer_ = 0;
    };
};

} // namespace win32
