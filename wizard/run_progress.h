#pragma once
// How far a listing run has got, for page 2's progress line: folders done,
// entries listed and the folder being read. The generating thread counts; the
// page reads the line a few times a second on its own thread.

#include "engine/generate_observer.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

class QFontMetrics;

namespace wizard {

class RunProgress : public GenerateObserver {
public:
    void folderEntered(const std::string& path) override;
    void entryListed() override;
    void folderWritten() override;

    // The line as shown in `width` pixels: a long folder path loses its start,
    // since the folder's own name is what tells.
    QString line(const QFontMetrics& metrics, int width) const;

    // Test seam: runs on the generating thread after each folder's page is
    // written, so a test can hold a run midway.
    static void setFolderWrittenHook(std::function<void()> hook);

private:
    std::atomic<std::uint64_t> foldersDone_{0};
    std::atomic<std::uint64_t> entries_{0};
    mutable std::mutex folderLock_;
    std::string folder_;
};

} // namespace wizard
