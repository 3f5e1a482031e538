#pragma once
// The index built on threads of their own: the names are handed over in
// batches to kParts builders, each keeping its share of the grams, so the
// walk goes on, and the shelf reads, checks and writes the listings' pieces,
// while the names are indexed. The pieces are the same whatever the machine:
// always kParts.

#include "engine/gram_index.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace gram_index {

class BuilderThread {
public:
    BuilderThread();
    ~BuilderThread();
    BuilderThread(const BuilderThread&) = delete;
    BuilderThread& operator=(const BuilderThread&) = delete;

    // As Builder::add; the name is copied.
    void add(std::uint64_t entry, std::string_view name);
    // Waits until every name is indexed.
    void finish();
    const std::string& loose() const { return builders_.front().loose(); }
    unsigned write(const Builder::Save& save) const;

    static constexpr unsigned kParts = 4;

private:
    struct Batch {
        std::vector<std::uint64_t> entries;
        std::vector<std::size_t> ends; // where each name ends in `names`
        std::string names;
    };
    void hand();
    void run(unsigned part);

    std::vector<Builder> builders_;
    std::shared_ptr<Batch> filling_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::shared_ptr<const Batch>> queue_; // the batches not yet indexed by every part
    std::size_t dropped_ = 0;                        // batches before the queue's first
    std::vector<std::size_t> next_;                  // per part, the batch it indexes next
    bool closed_ = false;
    std::vector<std::thread> workers_;
};

} // namespace gram_index
