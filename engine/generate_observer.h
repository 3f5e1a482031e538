#pragma once
// Progress of a generate run, for front ends that show it. Called on the
// generating thread; every call must be cheap and must not throw.

#include <cstdint>
#include <string>

class GenerateObserver {
public:
    virtual ~GenerateObserver() = default;
    virtual void folderEntered(const std::string& path) = 0;
    // An entry listed on a page, ".." aside.
    virtual void entryListed() = 0;
    virtual void folderWritten() = 0;
    // A folder the walk meant to read could not be read, or not to its end;
    // it is listed with what was read. `reason` is the system's text.
    virtual void folderUnreadable(const std::string& path, const std::string& reason)
    {
        (void)path;
        (void)reason;
    }
    // A sub-folder's page folder is not named as the folder, because the
    // destination cannot hold the name or would take it for a sibling's:
    // `sourceFolder` is the sub-folder's path, `pageFolder` the name given.
    // Told once per page folder, before it is written.
    virtual void pageFolderRenamed(const std::string& sourceFolder, const std::string& pageFolder,
                                   const std::string& reason)
    {
        (void)sourceFolder;
        (void)pageFolder;
        (void)reason;
    }
    // An archive is being read: so many entries so far (told every few
    // thousand entries of a big one).
    virtual void archiveReading(const std::string& path, std::uint64_t entries)
    {
        (void)path;
        (void)entries;
    }
    // A file whose content is an archive could not be read to its end; it is
    // listed as the file it is. `reason` is the archive reader's text.
    virtual void archiveUnreadable(const std::string& path, const std::string& reason)
    {
        (void)path;
        (void)reason;
    }
    // The entry at `path` could not be queried (whether it is a folder, its
    // size and date, or a folder's identity); it is listed as the rule for a
    // failed query has it. `reason` is the system's text.
    virtual void entryUnreadable(const std::string& path, const std::string& reason)
    {
        (void)path;
        (void)reason;
    }
};
