#include "engine/walk.h"

#include "engine/Dirlist.h"
#include "engine/archive_tree.h"
#include "engine/destination_probe.h"
#include "engine/directory.h"
#include "engine/exclusion.h"
#include "engine/generate_observer.h"
#include "engine/page_folder_check.h"
#include "engine/page_tree.h"
#include "engine/sub_page_folders.h"
#include "engine/source_path.h"
#include "engine/walk_listener.h"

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
#include <thread>
#include <unordered_map>
#include <vector>

namespace walk {
namespace {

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
    void entryListed() override { entriesListed(1); }
    // Entries are told of in batches: one lock for many, where one per entry
    // cost more than the rest of the listing's own work.
    void entriesListed(std::uint32_t count)
    {
        std::lock_guard lock(mutex_);
        for (; count > 0; --count)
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
    void entryUnreadable(const std::string& path, const std::string& reason) override
    {
        std::lock_guard lock(mutex_);
        inner_->entryUnreadable(path, reason);
    }
    void pageFolderRenamed(const std::string& sourceFolder, const std::string& pageFolder,
                           const std::string& reason) override
    {
        std::lock_guard lock(mutex_);
        inner_->pageFolderRenamed(sourceFolder, pageFolder, reason);
    }
    void archiveReading(const std::string& path, std::uint64_t entries) override
    {
        std::lock_guard lock(mutex_);
        inner_->archiveReading(path, entries);
    }
    void archiveUnreadable(const std::string& path, const std::string& reason) override
    {
        std::lock_guard lock(mutex_);
        inner_->archiveUnreadable(path, reason);
    }

private:
    GenerateObserver* inner_;
    std::mutex mutex_;
};

// A big folder's entries are told of to the observer this many at a time, so
// the progress shows them coming without a call per entry.
constexpr std::uint32_t kToldEvery = 256;

// One folder of the walk. A node lives while its own page is unwritten: its
// sub-folders' nodes hold it, and the last of them to be written makes its
// page due.
struct Node {
    explicit Node(DirList& table) : view(table) {}

    std::unique_ptr<DirList> owned; // a sub-folder's table; the top's is the caller's
    std::string name;               // a sub-folder's name in its parent (its page folder's may differ)
    Folder view;                    // what the listeners see
    std::shared_ptr<Node> parent;   // null at the top
    platform::Folder source;        // this folder, once opened; closed: not read
    std::vector<platform::FolderId> chain; // the source folders from the top down to this one
    // Whether the identity of this folder or of one above it could not be
    // read: the chain may then miss a folder a link leads back to.
    bool identityUnknown = false;
    bool viaLink = false;     // its entry may be a link (not known to be a plain folder)
    bool queryFailed = false; // its folder test failed, and was named
    std::shared_ptr<platform::Folder> sourceForChildren; // kept open until they have opened theirs
    std::shared_ptr<platform::Folder> out;               // where this page folder goes
    page_folder::Made made;
    // A folder inside an archive: the archive's tree, shared by its folders,
    // and this folder's place in it. Such a folder has no source to open.
    std::shared_ptr<const archive_tree::Tree> archive;
    archive_tree::NodeId archiveFolder = archive_tree::Tree::kRoot;
    // The sub-folders whose pages are unwritten, plus one while this folder is read.
    std::atomic<int> pending{1};
};

class Walk {
public:
    Walk(const page_folder::Resources& resources, const Options& options)
        : resources_(resources), options_(options), observer_(options.observer)
    {
    }

    void run(DirList& top)
    {
        top_ = top.path;
        auto root = std::make_shared<Node>(top);
        root->source = platform::Folder::open(top.path);
        if (root->source.isOpen()) {
            std::error_code why;
            const platform::FolderId id = root->source.id(&why);
            if (why)
                identityUnread(*root, top.path, why);
            else
                root->chain.push_back(id);
        }
        root->out = std::make_shared<platform::Folder>(platform::Folder::open(top.outDir));
        queue_.push_back(std::move(root));

        if (options_.jobs == 1) {
            work();
        } else {
            std::vector<std::thread> threads;
            threads.reserve(static_cast<std::size_t>(options_.jobs));
            for (int k = 0; k < options_.jobs; ++k)
                threads.emplace_back([this] { work(); });
            for (std::thread& thread : threads)
                thread.join();
        }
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
                // keeps few folders open and few tables held, and with one job
                // is exactly depth first.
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

    void identityUnread(Node& node, const std::string& path, std::error_code why)
    {
        node.identityUnknown = true;
        if (observer_.active())
            observer_.entryUnreadable(path, why.message());
    }

    // Opens a sub-folder below its parent. A loop, or the page tree itself, is
    // listed but not read; so is a link that leads nowhere, which only counts
    // as a folder, and one whose folder test failed, which was named then.
    // Where a folder's identity cannot be read, below it or where the page
    // tree's cannot, no link is followed: it might lead back up or into the
    // page tree, and nothing could tell.
    void open(Node& node)
    {
        const Node& parent = *node.parent;
        if (node.archive)
            return;
        node.source = parent.sourceForChildren->openChild(node.name);
        node.chain = parent.chain;
        node.identityUnknown = parent.identityUnknown;
        if (node.source.isOpen()) {
            std::error_code why;
            const platform::FolderId id = node.source.id(&why);
            if (why)
                identityUnread(node, node.view.table.path, why);
            const bool unsure = node.identityUnknown || outputUnknown_.load(std::memory_order_relaxed);
            if (!(unsure && node.viaLink) && (why || mayEnter(node, id))) {
                if (!why)
                    node.chain.push_back(id);
            } else {
                node.source = platform::Folder();
            }
        } else if (node.queryFailed || page_folder::leadsNowhere(node.source.error())) {
            node.source = platform::Folder();
        }
    }

    void makePageFolder(Node& node)
    {
        DirList& table = node.view.table;
        node.made = page_folder::make(table, *node.out, options_.maxLevel, resources_);
        if (!node.parent) // learns what the destination holds inside the listing's own folder
            destination_ = std::make_unique<DestinationProbe>(node.out->makeChild(table.listName), table.listName);
        node.out.reset(); // the parent's "sub" is no longer needed here
        node.view.pageFolder = page_tree::pageFolder(table.outDir, table.listName);
        for (const platform::Folder* folder : {&node.made.page, &node.made.res, &node.made.sub}) {
            if (!folder->isOpen())
                continue;
            std::error_code why;
            const platform::FolderId id = folder->id(&why);
            if (why) {
                // The walk could not tell this folder from a source folder.
                outputUnknown_.store(true, std::memory_order_relaxed);
                if (observer_.active())
                    observer_.entryUnreadable(node.view.pageFolder, why.message());
                continue;
            }
            std::lock_guard lock(mutex_);
            output_.insert(id);
        }
        node.made.res = platform::Folder();
        node.view.made = &node.made;
    }

    // Reads the folder's entries into its table, and returns the sub-folders
    // that get pages of their own, in the order the folder read met them.
    std::vector<std::shared_ptr<Node>> readEntries(const std::shared_ptr<Node>& node,
                                                   const platform::Folder& source)
    {
        DirList& table = node->view.table;
        const bool subPages = page_tree::hasSubPages(table.level, options_.maxLevel);
        const std::string subFolder = platform::joinPath(node->view.pageFolder, page_tree::kSubFolder);
        std::shared_ptr<platform::Folder> sub;
        if (subPages)
            sub = std::make_shared<platform::Folder>(std::move(node->made.sub));

        const exclusion::Rules* const exclusions = options_.exclusions;
        const std::string fromTop = exclusions != nullptr && exclusions->needsPath()
                                        ? source_path::fromTop(top_, table.path)
                                        : std::string();
        std::vector<std::shared_ptr<Node>> children;
        std::uint32_t untold = 0; // entries listed but not yet told of
        const auto listed = [&] {
            if (++untold == kToldEvery && observer_.active()) {
                observer_.entriesListed(untold);
                untold = 0;
            }
        };
        if (node->archive) {
            listArchiveFolder(node, subFolder, sub, children, listed);
        } else {
            oslink::directory folder(source);
            while (folder.next()) {
                const std::string& name = folder.current;
                std::error_code why;
                const bool isFolder = page_folder::isFolderEntry(source, name, folder.currentKind(), &why);
                if (exclusions != nullptr && exclusions->leavesOut(fromTop, name, isFolder))
                    continue;
                if (isFolder) {
                    // A failed test lists it as a folder; the failure is named,
                    // but a link that leads nowhere is no failure.
                    const bool failed = why && !page_folder::leadsNowhere(why);
                    if (failed)
                        node->view.queryFailures.emplace_back(platform::joinPath(table.path, name),
                                                              why.message());
                    table.add(name, DirList::kFolderMark);
                    // ".." is a way back, not an entry of the folder: the counts
                    // shown leave it out.
                    if (name != page_tree::kParentName)
                        listed();
                    if (subPages && name != page_tree::kParentName) {
                        children.push_back(childOf(node, name, subFolder, sub,
                                                   static_cast<std::uint32_t>(children.size())));
                        children.back()->viaLink = folder.currentKind() != platform::EntryKind::Folder;
                        children.back()->queryFailed = failed;
                    }
                } else if (std::shared_ptr<const archive_tree::Tree> archive =
                               options_.archives ? archiveAt(source, table.path, name) : nullptr) {
                    table.add(name, DirList::kFolderMark);
                    listed();
                    if (subPages) {
                        children.push_back(childOf(node, name, subFolder, sub,
                                                   static_cast<std::uint32_t>(children.size())));
                        children.back()->archive = std::move(archive);
                    }
                } else if (options_.listFiles) {
                    table.add(name, DirList::kFileMark);
                    listed();
                }
            }
            if (const std::error_code why = folder.error(); why && observer_.active())
                observer_.folderUnreadable(table.path, why.message());
        }
        if (untold > 0 && observer_.active())
            observer_.entriesListed(untold);
        return children;
    }

    // Tells the observer of a big archive's entries as they are read.
    class ArchiveProgress final : public archive_tree::ReadProgress {
    public:
        ArchiveProgress(SerialObserver& observer, const std::string& path) : observer_(observer), path_(path) {}
        void entriesRead(std::uint64_t count) override { observer_.archiveReading(path_, count); }

    private:
        SerialObserver& observer_;
        const std::string& path_;
    };

    // The file `name` as an archive, when it is one that reads to its end;
    // one that does not is named to the observer and stays a file.
    std::shared_ptr<const archive_tree::Tree> archiveAt(const platform::Folder& source,
                                                        const std::string& folderPath, const std::string& name)
    {
        const std::string path = platform::joinPath(folderPath, name);
        ArchiveProgress progress(observer_, path);
        archive_tree::Read read = archive_tree::read(source, name, observer_.active() ? &progress : nullptr);
        switch (read.verdict) {
        case archive_tree::Read::Verdict::Listed:
            return std::make_shared<const archive_tree::Tree>(std::move(read.tree));
        case archive_tree::Read::Verdict::Unreadable:
            if (observer_.active())
                observer_.archiveUnreadable(path, read.reason);
            return nullptr;
        case archive_tree::Read::Verdict::NotArchive:
            break;
        }
        return nullptr;
    }

    // A folder inside an archive, listed from the archive's tree as a folder
    // read would list it; its sub-folders share the tree.
    template <typename Listed>
    void listArchiveFolder(const std::shared_ptr<Node>& node, const std::string& subFolder,
                           const std::shared_ptr<platform::Folder>& sub,
                           std::vector<std::shared_ptr<Node>>& children, Listed& listed)
    {
        const archive_tree::Tree& tree = *node->archive;
        DirList& table = node->view.table;
        archive_tree::listInto(tree, node->archiveFolder, options_.listFiles, table);
        for (std::int32_t k = 0; k < table.count(); ++k)
            listed();
        if (!page_tree::hasSubPages(table.level, options_.maxLevel))
            return;
        for (const archive_tree::NodeId entry : tree.entries(node->archiveFolder)) {
            if (!tree.isFolder(entry))
                continue;
            children.push_back(childOf(node, std::string(tree.name(entry)), subFolder, sub,
                                       static_cast<std::uint32_t>(children.size())));
            children.back()->archive = node->archive;
            children.back()->archiveFolder = entry;
        }
    }

    static std::shared_ptr<Node> childOf(const std::shared_ptr<Node>& parent, const std::string& name,
                                         const std::string& subFolder,
                                         const std::shared_ptr<platform::Folder>& sub,
                                         std::uint32_t index)
    {
        const DirList& table = parent->view.table;
        auto owned = std::make_unique<DirList>(platform::joinPath(table.path, name), table.level + 1);
        owned->listName = name;
        owned->outDir = subFolder;
        auto child = std::make_shared<Node>(*owned);
        child->owned = std::move(owned);
        child->name = name;
        child->parent = parent;
        child->out = sub;
        child->view.place.reserve(parent->view.place.size() + 1);
        child->view.place = parent->view.place;
        child->view.place.push_back(index);
        return child;
    }

    // Opens the folder, makes its page folder, reads it, tells the listeners
    // and queues the sub-folders that get pages of their own.
    void read(const std::shared_ptr<Node>& node)
    {
        if (node->parent)
            open(*node);
        makePageFolder(*node);
        const auto source = std::make_shared<platform::Folder>(std::move(node->source));

        if (observer_.active())
            observer_.folderEntered(node->view.table.path);
        std::vector<std::shared_ptr<Node>> children = readEntries(node, *source);
        node->view.table.sort();
        nameChildPageFolders(*node, children);
        node->view.subPages = static_cast<std::uint32_t>(children.size());
        node->view.source = source->isOpen() ? source.get() : nullptr;
        node->view.archive = node->archive.get();
        node->view.archiveFolder = node->archiveFolder;
        for (Listener* listener : options_.listeners)
            listener->folderRead(node->view);
        node->view.source = nullptr;
        nameQueryFailures(node->view);

        if (children.empty())
            return;
        node->sourceForChildren = source;
        node->pending.fetch_add(static_cast<int>(children.size()), std::memory_order_relaxed);
        {
            std::lock_guard lock(mutex_);
            // Reversed, so they are taken in the order the folder read gave them.
            for (auto child = children.rbegin(); child != children.rend(); ++child)
                queue_.push_back(std::move(*child));
        }
        // This thread takes the first of them itself: wake one idle thread for
        // each of the others, not every thread for each folder.
        const std::size_t others = std::min(children.size() - 1, static_cast<std::size_t>(options_.jobs - 1));
        for (std::size_t k = 0; k < others; ++k)
            wake_.notify_one();
    }

    // Names each entry whose query failed once, though the folder test and
    // the details may both have failed on it.
    void nameQueryFailures(Folder& view)
    {
        std::vector<std::pair<std::string, std::string>>& failures = view.queryFailures;
        for (std::size_t k = 0; k < failures.size(); ++k) {
            const std::string& path = failures[k].first;
            const bool named = std::any_of(failures.begin(), failures.begin() + static_cast<std::ptrdiff_t>(k),
                                           [&](const auto& earlier) { return earlier.first == path; });
            if (!named && observer_.active())
                observer_.entryUnreadable(path, failures[k].second);
        }
        failures.clear();
    }

    // Gives the sub-folders whose names the destination cannot hold, or would
    // fold onto an earlier sibling's, page folders of other names; only then
    // are they made, once the whole folder is read and sorted.
    void nameChildPageFolders(Node& node, const std::vector<std::shared_ptr<Node>>& children)
    {
        const DirList& table = node.view.table;
        node.view.moved = sub_page_folders::of(table, options_.maxLevel, destination_.get());
        if (node.view.moved.empty())
            return;
        std::unordered_map<std::string_view, const sub_page_folders::Moved*> moved;
        for (const sub_page_folders::Moved& move : node.view.moved)
            moved.emplace(table.nameRef(move.entry), &move);
        for (const std::shared_ptr<Node>& child : children) {
            const auto found = moved.find(child->name);
            if (found == moved.end())
                continue;
            DirList& childTable = child->view.table;
            childTable.listName = found->second->pageFolder;
            if (observer_.active())
                observer_.pageFolderRenamed(childTable.path, childTable.listName,
                                            sub_page_folders::reasonText(*found->second, table));
        }
    }

    // Gives up one of the node's pending counts; the last one makes its page
    // due, then gives up one of its parent's, and so on up.
    void release(std::shared_ptr<Node> node)
    {
        while (node && node->pending.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            if (stopped())
                return;
            node->sourceForChildren.reset();
            for (Listener* listener : options_.listeners)
                listener->pageDue(node->view);
            {
                std::lock_guard lock(writtenMutex_);
                for (Listener* listener : options_.listeners)
                    listener->pageWritten(node->view);
            }
            if (observer_.active())
                observer_.folderWritten();
            std::shared_ptr<Node> parent = std::move(node->parent);
            node = std::move(parent); // a sub-folder's node, and its table, are done with
        }
    }

    const page_folder::Resources resources_;
    const Options& options_;
    std::string top_; // the source folder's path, where paths from the top start
    SerialObserver observer_;
    std::mutex writtenMutex_; // pageWritten is called one call at a time

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::shared_ptr<Node>> queue_;
    int busy_ = 0;
    bool stopped_ = false;
    std::exception_ptr failure_;
    // Every folder of the page tree made so far: the walk never reads its output.
    std::set<platform::FolderId> output_;
    // What the destination holds, learnt as names come; made with the top page folder.
    std::unique_ptr<DestinationProbe> destination_;
    // Whether a folder of the page tree could not be told by its identity.
    std::atomic<bool> outputUnknown_{false};
};

} // namespace

void run(DirList& top, const page_folder::Resources& resources, const Options& options)
{
    if (options.jobs < 1 || options.jobs > page_tree::kMaxJobs)
        throw std::invalid_argument("jobs out of range");
    top.clear();
    const page_folder_check::Overlap overlap =
        page_folder_check::overlapOf(top.path, top.outDir, top.listName);
    if (overlap != page_folder_check::Overlap::None)
        throw page_folder_check::EPageFolderOverlap(
            overlap, page_tree::pageFolder(top.outDir, top.listName), top.path);
    Walk walk(resources, options);
    walk.run(top);
    for (Listener* listener : options.listeners)
        listener->walkEnded();
}

} // namespace walk
