#include "engine/parallel_generate.h"

#include "engine/Dirlist.h"
#include "engine/details_reader.h"
#include "engine/directory.h"
#include "engine/exclusion.h"
#include "engine/source_path.h"
#include "engine/generate_observer.h"
#include "engine/listing_extras.h"
#include "engine/page_folder.h"
#include "engine/page_folder_check.h"
#include "engine/page_tree.h"

#include "platform/folder.h"
#include "platform/path.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

namespace parallel_generate {
namespace {

constexpr std::string_view kParentName = "..";

// The front end's observer, called by one thread at a time, so a progress
// line or a warning is always written whole.
class SerialObserver final : public GenerateObserver {
public:
    explicit SerialObserver(GenerateObserver* inner) : inner_(inner) {}
    bool active() const { return inner_ != nullptr; }
    void folderEntered(const std::string& path) override
    {
        std::lock_guard lock(mutex_);
        inner_->folderEntered(path);
    }
    void entryListed() override
    {
        std::lock_guard lock(mutex_);
        inner_->entryListed();
    }
    void folderWritten() override
    {
        std::lock_guard lock(mutex_);
        inner_->folderWritten();
    }
    void folderUnreadable(const std::string& path, const std::string& reason) override
    {
        std::lock_guard lock(mutex_);
        inner_->folderUnreadable(path, reason);
    }

private:
    GenerateObserver* inner_;
    std::mutex mutex_;
};

// One folder of the walk. A node lives while its own page is unwritten: its
// sub-folders' nodes hold it, and the last of them to be written writes it.
struct Node {
    DirList* table = nullptr;         // the top's own, or `owned`
    std::unique_ptr<DirList> owned;
    std::shared_ptr<Node> parent;     // null at the top
    platform::Folder source;          // this folder, once opened; closed: not read
    std::vector<platform::FolderId> chain; // the source folders from the top down to this one
    std::shared_ptr<platform::Folder> sourceForChildren; // kept open until they have opened theirs
    std::shared_ptr<platform::Folder> sub;               // where the sub-folders' page folders go
    page_folder::Made made;
    entry_details::TableDetails details; // read while the folder is open, when asked for
    // The sub-folders whose pages are unwritten, plus one while this folder is read.
    std::atomic<int> pending{1};
    // Where the page stands in the page tree, for the page observer: see
    // PageObserver.
    std::vector<std::uint32_t> place;
    std::uint32_t subPages = 0;
};

class Walk {
public:
    Walk(int jobs, bool listFiles, std::int32_t maxLevel, const page_folder::Resources& resources,
         GenerateObserver* observer, const ListingExtras* extras)
        : jobs_(jobs), listFiles_(listFiles), maxLevel_(maxLevel), resources_(resources),
          observer_(observer), details_(extras != nullptr ? extras->details : nullptr),
          searchLink_(extras != nullptr && extras->searchLink),
          pages_(extras != nullptr ? extras->pages : nullptr),
          exclusions_(extras != nullptr ? extras->exclusions : nullptr)
    {
    }

    void run(DirList& top)
    {
        top_ = top.path;
        auto root = std::make_shared<Node>();
        root->table = &top;
        root->source = platform::Folder::open(top.path);
        if (root->source.isOpen())
            root->chain.push_back(root->source.id());
        const auto out = std::make_shared<platform::Folder>(platform::Folder::open(top.outDir));
        root->sub = out; // the top's page folder goes in the destination
        queue_.push_back(std::move(root));

        std::vector<std::thread> threads;
        threads.reserve(static_cast<std::size_t>(jobs_));
        for (int k = 0; k < jobs_; ++k)
            threads.emplace_back([this] { work(); });
        for (std::thread& thread : threads)
            thread.join();
        queue_.clear();
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    void work()
    {
        for (;;) {
            std::shared_ptr<Node> node;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopped_ || !queue_.empty() || busy_ == 0; });
                if (stopped_ || queue_.empty())
                    return;
                // Last in, first out: the walk stays close to depth first, which
                // keeps few folders open and few tables held.
                node = std::move(queue_.back());
                queue_.pop_back();
                ++busy_;
            }
            try {
                read(node);
                release(std::move(node));
            } catch (...) {
                fail(std::current_exception());
            }
            std::lock_guard lock(mutex_);
            if (--busy_ == 0 && queue_.empty())
                wake_.notify_all();
        }
    }

    void fail(std::exception_ptr failure)
    {
        std::lock_guard lock(mutex_);
        if (!failure_)
            failure_ = failure;
        stopped_ = true;
        wake_.notify_all();
    }

    bool stopped()
    {
        std::lock_guard lock(mutex_);
        return stopped_;
    }

    bool mayEnter(const Node& node, const platform::FolderId& id)
    {
        if (std::find(node.chain.begin(), node.chain.end(), id) != node.chain.end())
            return false;
        std::lock_guard lock(mutex_);
        return !output_.contains(id);
    }

    // Opens the folder below its parent (a loop, or the page tree itself, is
    // listed but not read), makes its page folder, reads it and queues the
    // sub-folders that get pages of their own.
    void read(const std::shared_ptr<Node>& node)
    {
        DirList& table = *node->table;
        if (node->parent) {
            const Node& parent = *node->parent;
            node->source = parent.sourceForChildren->openChild(table.listName);
            node->chain = parent.chain;
            // A loop, or the page tree itself, is listed but not read; so is a
            // link that leads nowhere, which only counts as a folder.
            if (node->source.isOpen()) {
                const platform::FolderId id = node->source.id();
                if (mayEnter(*node, id))
                    node->chain.push_back(id);
                else
                    node->source = platform::Folder();
            } else if (page_folder::leadsNowhere(node->source.error())) {
                node->source = platform::Folder();
            }
        }

        node->made = page_folder::make(table, *node->sub, maxLevel_, resources_);
        {
            std::lock_guard lock(mutex_);
            for (const platform::Folder* folder : {&node->made.page, &node->made.res, &node->made.sub})
                if (folder->isOpen())
                    output_.insert(folder->id());
        }
        node->made.res = platform::Folder();
        node->sub.reset(); // the parent's "sub" is no longer needed here
        const auto sub = std::make_shared<platform::Folder>(std::move(node->made.sub));
        const auto source = std::make_shared<platform::Folder>(std::move(node->source));

        if (observer_.active())
            observer_.folderEntered(table.path);
        const std::string subFolder =
            platform::joinPath(page_tree::pageFolder(table.outDir, table.listName), page_tree::kSubFolder);
        std::vector<std::shared_ptr<Node>> children;
        const std::string fromTop = exclusions_ != nullptr && exclusions_->needsPath()
                                        ? source_path::fromTop(top_, table.path)
                                        : "";
        oslink::directory folder(*source);
        while (folder.next()) {
            const std::string& name = folder.current;
            const bool isFolder = page_folder::isFolderEntry(*source, name, folder.currentKind());
            if (exclusions_ != nullptr && exclusions_->leavesOut(fromTop, name, isFolder))
                continue;
            if (isFolder) {
                table.add(name, DirList::kFolderMark);
                if (observer_.active())
                    observer_.entryListed();
                if (table.level < maxLevel_ && name != kParentName) {
                    auto child = std::make_shared<Node>();
                    child->owned = std::make_unique<DirList>(platform::joinPath(table.path, name),
                                                             table.level + 1);
                    child->table = child->owned.get();
                    child->table->listName = name;
                    child->table->outDir = subFolder;
                    child->parent = node;
                    child->sub = sub;
                    if (pages_ != nullptr) {
                        child->place.reserve(node->place.size() + 1);
                        child->place = node->place;
                        child->place.push_back(static_cast<std::uint32_t>(children.size()));
                    }
                    children.push_back(std::move(child));
                }
            } else if (listFiles_) {
                table.add(name, DirList::kFileMark);
                if (observer_.active())
                    observer_.entryListed();
            }
        }
        if (const std::error_code why = folder.error(); why && observer_.active())
            observer_.folderUnreadable(table.path, why.message());
        if (details_ != nullptr) {
            // The details are read by sorted index, through the folder still
            // open; sorting now rather than once the sub-folders are done
            // gives the same order.
            table.sort();
            std::lock_guard lock(detailsMutex_);
            node->details = details_->read(*source, table);
        }

        node->subPages = static_cast<std::uint32_t>(children.size());
        if (children.empty())
            return;
        node->sourceForChildren = source;
        node->pending.fetch_add(static_cast<int>(children.size()), std::memory_order_relaxed);
        std::lock_guard lock(mutex_);
        // Reversed, so they are taken in the order the folder read gave them.
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            queue_.push_back(std::move(*child));
        wake_.notify_all();
    }

    // Gives up one of the node's pending counts; the last one writes its page,
    // then gives up one of its parent's, and so on up.
    void release(std::shared_ptr<Node> node)
    {
        while (node && node->pending.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            if (stopped())
                return;
            node->sourceForChildren.reset();
            DirList& table = *node->table;
            table.sort();
            page_format::PageOptions options;
            if (details_ != nullptr)
                options.details = &node->details;
            options.searchLink = searchLink_ && table.level == 0;
            page_folder::savePage(table, node->made, maxLevel_, options);
            if (pages_ != nullptr) {
                std::lock_guard lock(pagesMutex_);
                pages_->pageWritten(table, page_tree::pageFolder(table.outDir, table.listName),
                                    node->place, node->subPages);
            }
            if (observer_.active())
                observer_.folderWritten();
            std::shared_ptr<Node> parent = std::move(node->parent);
            if (node->owned)
                node->owned.reset(); // a sub-folder's table is done with
            node = std::move(parent);
        }
    }

    const int jobs_;
    const bool listFiles_;
    const std::int32_t maxLevel_;
    const page_folder::Resources resources_;
    SerialObserver observer_;
    entry_details::DetailsReader* const details_;
    const bool searchLink_;
    std::mutex detailsMutex_; // the reader takes one folder at a time
    PageObserver* const pages_;
    std::mutex pagesMutex_; // and the page observer one page
    const exclusion::Rules* const exclusions_;
    std::string top_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::shared_ptr<Node>> queue_;
    int busy_ = 0;
    bool stopped_ = false;
    std::exception_ptr failure_;
    // Every folder of the page tree made so far: the walk never reads its output.
    std::set<platform::FolderId> output_;
};

} // namespace

void generate(DirList& top, int jobs, bool listFiles, std::int32_t maxLevel,
              const platform::Picture& dirIcon, const platform::Picture& fileIcon,
              const platform::StringList& css, GenerateObserver* observer,
              const ListingExtras* extras)
{
    if (jobs < 1 || jobs > kMaxJobs)
        throw std::invalid_argument("jobs out of range");
    if (jobs == 1) {
        top.generate(listFiles, maxLevel, dirIcon, fileIcon, css, observer, extras);
        return;
    }
    top.clear();
    const page_folder_check::Overlap overlap =
        page_folder_check::overlapOf(top.path, top.outDir, top.listName);
    if (overlap != page_folder_check::Overlap::None)
        throw page_folder_check::EPageFolderOverlap(
            overlap, page_tree::pageFolder(top.outDir, top.listName), top.path);
    Walk walk(jobs, listFiles, maxLevel, {dirIcon, fileIcon, css}, observer, extras);
    walk.run(top);
}

} // namespace parallel_generate
