#include "engine/details_reader.h"

#include "engine/Dirlist.h"
#include "engine/page_tree.h"
#include "platform/folder.h"

#include <algorithm>

namespace entry_details {
namespace {

// Entries claimed at a time: few enough to share a folder evenly, enough to
// keep the claims from contending.
constexpr std::int32_t kClaim = 8;


} // namespace

DetailsReader::DetailsReader(unsigned helpers)
{
    helpers_.reserve(helpers);
    for (unsigned k = 0; k < helpers; ++k)
        helpers_.emplace_back([this] { help(); });
}

DetailsReader::~DetailsReader()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& helper : helpers_)
        helper.join();
}

void DetailsReader::readClaimed(Batch& batch)
{
    const std::int32_t count = batch.sorted->count();
    platform::FileDetails read;
    for (;;) {
        const std::int32_t first = batch.next.fetch_add(kClaim, std::memory_order_relaxed);
        if (first >= count)
            return;
        const std::int32_t end = first + kClaim < count ? first + kClaim : count;
        for (std::int32_t k = first; k < end; ++k) {
            const std::string name(batch.sorted->nameRef(k));
            if (name == page_tree::kParentName)
                continue;
            std::error_code why;
            if (batch.folder->details(name, read, &why)) {
                (*batch.out)[static_cast<std::size_t>(k)] = read;
            } else if (batch.failed != nullptr) {
                const std::lock_guard lock(*batch.failedMutex);
                batch.failed->push_back({k, why});
            }
        }
    }
}

void DetailsReader::help()
{
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
        if (stopping_)
            return;
        seen = generation_;
        // A helper that wakes after the folder was finished finds no batch.
        if (batch_ == nullptr)
            continue;
        Batch* batch = batch_;
        ++busy_;
        lock.unlock();
        readClaimed(*batch);
        lock.lock();
        if (--busy_ == 0)
            finished_.notify_one();
    }
}

TableDetails DetailsReader::read(const platform::Folder& folder, const DirList& sorted,
                                 std::vector<Failure>* failed)
{
    TableDetails details(static_cast<std::size_t>(sorted.count()));
    std::mutex failedMutex;
    Batch batch{&folder, &sorted, &details, failed, &failedMutex};
    // Helpers report out of order; a failure is rare, the order kept is the table's.
    const auto inOrder = [&] {
        if (failed != nullptr)
            std::sort(failed->begin(), failed->end(),
                      [](const Failure& a, const Failure& b) { return a.index < b.index; });
    };
    if (helpers_.empty() || sorted.count() < kSharedFrom) {
        readClaimed(batch);
        return details;
    }
    {
        std::lock_guard lock(mutex_);
        batch_ = &batch;
        ++generation_;
    }
    wake_.notify_all();
    readClaimed(batch);
    // Every entry is claimed; the helpers still busy finish theirs.
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return busy_ == 0; });
    batch_ = nullptr;
    inOrder();
    return details;
}

} // namespace entry_details
