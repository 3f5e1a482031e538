#pragma once
// A long piece of work run on a worker thread while the user-interface thread
// goes on repainting and answering the desktop. For as long as it lasts the
// program takes no input: clicks, keys, shortcuts and window closes aimed at
// any of its windows are dropped, never kept for afterwards, and the busy
// cursor shows over all of them. Nothing else of the program runs meanwhile
// except `tick`.

#include <functional>

namespace gui {

class BackgroundRun {
public:
    // Runs `work` to its end on a worker thread and returns once it has ended;
    // an exception it raised is raised again here, on the calling thread, after
    // input and the cursor are back. `tick` (which must not throw) runs on the
    // calling thread every `tickMs` while the work lasts.
    static void run(const std::function<void()>& work, const std::function<void()>& tick = {}, int tickMs = 200);
};

} // namespace gui
