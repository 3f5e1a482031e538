#pragma once
// Progress of a generate run, for front ends that show it. Called on the
// generating thread; every call must be cheap and must not throw.

#include <string>

class GenerateObserver {
public:
    virtual ~GenerateObserver() = default;
    virtual void folderEntered(const std::string& path) = 0;
    virtual void entryListed() = 0;
    virtual void folderWritten() = 0;
};
