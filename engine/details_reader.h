#pragma once
// Reads the sizes and dates of a folder's sorted table through the folder the
// walk holds open. A stat costs about as much as listing the entry itself, so
// a big folder's entries are shared out between the walking thread and a few
// helper threads; a small folder is read on the walking thread alone, where
// waking a helper would cost more than it saves.

#include "engine/entry_details.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

class DirList;
namespace platform {
class Folder;
}

namespace entry_details {

class DetailsReader {
public:
    // Folders of fewer entries are read without help.
    static constexpr std::int32_t kSharedFrom = 32;

    explicit DetailsReader(unsigned helpers = 3);
    ~DetailsReader();
    DetailsReader(const DetailsReader&) = delete;
    DetailsReader& operator=(const DetailsReader&) = delete;

    // An entry whose details could not be read: its table index and why.
    struct Failure {
        std::int32_t index;
        std::error_code why;
    };

    // The details of `sorted`'s entries, by index; empty where an entry could
    // not be read, and for "..". The entries that could not be read go to
    // `failed`, when given, in table order. With helpers, called by one
    // walking thread at a time; without, by any number at once.
    TableDetails read(const platform::Folder& folder, const DirList& sorted,
                      std::vector<Failure>* failed = nullptr);

private:
    struct Batch {
        const platform::Folder* folder;
        const DirList* sorted;
        TableDetails* out;
        std::vector<Failure>* failed;
        std::mutex* failedMutex;
        std::atomic<std::int32_t> next{0};
    };
    static void readClaimed(Batch& batch);
    void help();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    Batch* batch_ = nullptr;      // the folder being shared out, or none
    std::uint64_t generation_ = 0; // one more for every folder shared out
    int busy_ = 0;                 // helpers working on batch_
    bool stopping_ = false;
    std::vector<std::thread> helpers_;
};

} // namespace entry_details
