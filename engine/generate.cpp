// DirList::generate, the default page tree as the wizard makes it: the walk
// with one job and the page writer as its only listener.

#include "engine/Dirlist.h"
#include "engine/page_writer.h"
#include "engine/walk.h"

void DirList::generate(bool listFiles, std::int32_t maxLevel, const platform::Picture& dirIcon,
                       const platform::Picture& fileIcon, const platform::StringList& css,
                       GenerateObserver* observer)
{
    page_writer::PageWriter pages(maxLevel, {});
    walk::Options options;
    options.listFiles = listFiles;
    options.maxLevel = maxLevel;
    options.observer = observer;
    options.listeners = {&pages};
    walk::run(*this, {dirIcon, fileIcon, css}, options);
}
