#pragma once
// A long piece of work run on a worker thread while the page waits: the page
// is disabled and every window shows the busy cursor; the windows repaint and
// answer meanwhile, the progress line follows the work, and any keyboard and
// mouse input that arrives during the run is dropped, never replayed on the
// page afterwards. An error of the work is raised again here, after the page
// is usable again.

#include "engine/generate_observer.h"

#include <cstdint>
#include <functional>
#include <string>

namespace win32 {

class PageFrame;

class BackgroundRun {
public:
    using Work = std::function<void(GenerateObserver& progress)>;
    using Progress =
        std::function<void(std::int64_t foldersWritten, std::int64_t entriesListed, const std::string& folder)>;

    static void run(PageFrame& page, const Work& work, const Progress& progress);
};

} // namespace win32
