/*
 * Collects names into batches and lets every worker run through all the batches in order, each
 * with a builder of its own. The batch being filled belongs to the calling thread; hand moves it
 * into the queue under the mutex, and the last part to index it drops it. One condition variable
 * serves the caller and the workers, so every change wakes them all. write and loose read the
 * builders without the lock, so finish must come first.
 */
#include "engine/gram_index_thread.h"

#include <algorithm>
#include <utility>

namespace gram_index {
namespace {

// Names per batch, and batches waiting at most: memory stays a few MB.
constexpr std::size_t kBatchNames = 16384;
constexpr std::size_t kWaitingBatches = 8;

} // namespace

BuilderThread::BuilderThread() : filling_(std::make_shared<Batch>()), next_(kParts, 0)
{
    // All builders exist before a thread starts, as growing the vector would move one in use.
    for (unsigned part = 0; part < kParts; ++part)
        builders_.emplace_back(part, kParts);
    for (unsigned part = 0; part < kParts; ++part)
        workers_.emplace_back([this, part] { run(part); });
}

BuilderThread::~BuilderThread()
{
    {
        std::lock_guard lock(mutex_);
        // Workers still index what is queued before they leave; names never handed over are lost.
        closed_ = true;
    }
    changed_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

void BuilderThread::add(std::uint64_t entry, std::string_view name)
{
    filling_->entries.push_back(entry);
    filling_->names.append(name);
    filling_->ends.push_back(filling_->names.size());
    if (filling_->entries.size() >= kBatchNames)
        hand();
}

void BuilderThread::hand()
{
    std::unique_lock lock(mutex_);
    // The slowest part sets the pace: its oldest batch stays queued and holds the caller here.
    changed_.wait(lock, [this] { return queue_.size() < kWaitingBatches; });
    queue_.push_back(std::exchange(filling_, std::make_shared<Batch>()));
    lock.unlock();
    changed_.notify_all();
}

void BuilderThread::run(unsigned part)
{
    for (;;) {
        std::shared_ptr<const Batch> batch;
        {
            std::unique_lock lock(mutex_);
            // next_ and dropped_ count batches from the very first. With 5 dropped and 3 queued,
            // batches 5 to 7 are there, and a part at 6 takes queue_[1].
            changed_.wait(lock, [&] { return next_[part] < dropped_ + queue_.size() || closed_; });
            if (next_[part] >= dropped_ + queue_.size())
                return;
            batch = queue_[next_[part] - dropped_];
        }
        std::size_t start = 0;
        for (std::size_t k = 0; k < batch->entries.size(); ++k) {
            builders_[part].add(batch->entries[k],
                                std::string_view(batch->names).substr(start, batch->ends[k] - start));
            start = batch->ends[k];
        }
        {
            std::lock_guard lock(mutex_);
            // Advanced only after the indexing, so an empty queue means that every part is done,
            // which finish relies on.
            ++next_[part];
            // A batch every part has indexed leaves the queue.
            while (!queue_.empty() && *std::min_element(next_.begin(), next_.end()) > dropped_) {
                queue_.pop_front();
                ++dropped_;
            }
        }
        changed_.notify_all();
    }
}

void BuilderThread::finish()
{
    // The last batch is seldom full, so add has not handed it over.
    if (!filling_->entries.empty())
        hand();
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queue_.empty(); });
}

unsigned BuilderThread::write(const Builder::Save& save) const
{
    std::vector<const Builder*> parts;
    for (const Builder& builder : builders_)
        parts.push_back(&builder);
    return Builder::write(parts, save);
}

} // namespace gram_index
