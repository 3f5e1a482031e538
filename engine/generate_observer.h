#pragma once
// Progress of a generate run, for front ends that show it. Called on the
// generating thread; every call must be cheap and must not throw.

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
};
