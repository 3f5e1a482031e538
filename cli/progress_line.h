#pragma once
// The live progress line on a terminal: folders done, entries listed and the
// folder being read, redrawn at most ten times a second and cleared at the end.

#include "engine/generate_observer.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace cli {

class ProgressLine : public GenerateObserver {
public:
    explicit ProgressLine(std::FILE* terminal, int columns);
    ~ProgressLine() override;
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void folderEntered(const std::string& path) override;
    void entryListed() override;
    void folderWritten() override;
    // Shown in the folder's place: the archive and its entries read so far.
    void archiveReading(const std::string& path, std::uint64_t entries) override;
    void clear();

    // The line as drawn: the folder's name escaped for the terminal and cut,
    // on whole characters, to fit `columns` (exposed for tests).
    static std::string format(std::uint64_t foldersDone, std::uint64_t entries,
                              const std::string& folder, int columns);

private:
    void drawIfDue();

    std::FILE* terminal_;
    int columns_;
    std::uint64_t foldersDone_ = 0;
    std::uint64_t entries_ = 0;
    std::string folder_;
    std::chrono::steady_clock::time_point lastDraw_{};
    bool drawn_ = false;
};

} // namespace cli
