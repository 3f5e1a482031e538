// The page generator: one page folder per listed folder, written depth first.

#include "engine/Dirlist.h"
#include "engine/directory.h"
#include "engine/generate_observer.h"
#include "engine/page_text.h"

#include "platform/make_directory.h"
#include "platform/path.h"

namespace {

constexpr std::string_view kParentName = "..";

constexpr std::string_view kStyleSheetLine =
    "<link rel='stylesheet' href='res\\estilo.css' type='text/css'>";
constexpr std::string_view kHeadingStart = "<h2>Listando ";
constexpr std::string_view kHeadingEnd = "</h2>";
constexpr std::string_view kLinkStart = "        <a href='";
constexpr std::string_view kLinkEnd = "'>";
constexpr std::string_view kIconStart = "         <img border=0 class=ico src=";
constexpr std::string_view kFolderIcon = "'res\\ImgDir.bmp'";
constexpr std::string_view kFileIcon = "'res\\ImgArq.bmp'";
constexpr std::string_view kIconEnd = "> ";
constexpr std::string_view kEntryEnd = "<br>";
constexpr std::string_view kLinkClose = "        </a>";
constexpr std::string_view kRule = "<br><hr size=1>";
constexpr std::string_view kFooter = "<div id=info>Listagem gerada com o Ordivex</div>";

constexpr std::string_view kChildPage = "/Lista.html";
constexpr std::string_view kParentPage = "../../Lista.html";
constexpr std::string_view kSamePage = "#";

// Bytes of an entry's lines besides its name, for reserving the page at once.
constexpr std::size_t kEntryOverhead = 160;

} // namespace

bool DirList::isFolderEntry(const std::string& name, platform::EntryKind known) const
{
    // The folder read usually knows the kind already; links and file systems
    // without entry types are asked, so a link to a folder is a folder.
    switch (known) {
    case platform::EntryKind::Folder:
        return true;
    case platform::EntryKind::Other:
        return false;
    case platform::EntryKind::Unknown:
        break;
    }
    return isDirectory(name);
}

platform::StringList DirList::buildPage(std::int32_t maxLevel) const
{
    platform::StringList page;
    std::size_t estimate = 256 + path.size() * 2;
    for (const std::string& name : names)
        estimate += kEntryOverhead + name.size() * 2;
    page.reserve(estimate);

    page.add(kStyleSheetLine);
    std::string line(kHeadingStart);
    page_text::appendText(line, path);
    line.append(kHeadingEnd);
    page.add(line);

    const bool linksSubFolders = level < maxLevel;
    for (std::size_t k = 0; k < names.size(); ++k) {
        const std::string& name = names[k];
        const bool isFolder = kinds[k] == kFolderMark;
        const bool isParent = name == kParentName;
        const bool linked = isFolder && (linksSubFolders || isParent);
        if (linked) {
            line.assign(kLinkStart);
            if (!isParent) {
                line.append("sub/");
                page_text::appendLinkPart(line, name);
                line.append(kChildPage);
            } else {
                line.append(level > 0 ? kParentPage : kSamePage);
            }
            line.append(kLinkEnd);
            page.add(line);
        }
        line.assign(kIconStart);
        line.append(isFolder ? kFolderIcon : kFileIcon);
        line.append(kIconEnd);
        page_text::appendText(line, name);
        line.append(kEntryEnd);
        page.add(line);
        if (linked)
            page.add(kLinkClose);
    }
    page.add(kRule);
    page.add(kFooter);
    return page;
}

void DirList::generate(bool listFiles, std::int32_t maxLevel, const platform::Picture& dirIcon,
                       const platform::Picture& fileIcon, const platform::StringList& css,
                       GenerateObserver* observer)
{
    const std::string pageFolder = platform::joinPath(outDir, listName);
    const std::string resFolder = platform::joinPath(pageFolder, "res");
    const std::string subFolder = platform::joinPath(pageFolder, "sub");

    // Failures here are not reported: the first save into a missing folder is.
    platform::makeDirectory(pageFolder);
    platform::makeDirectory(resFolder);
    if (level < maxLevel)
        platform::makeDirectory(subFolder);

    css.saveToFile(platform::joinPath(resFolder, "estilo.css"));
    dirIcon.saveToFile(platform::joinPath(resFolder, "ImgDir.bmp"));
    fileIcon.saveToFile(platform::joinPath(resFolder, "ImgArq.bmp"));

    if (observer != nullptr)
        observer->folderEntered(path);

    oslink::directory folder(path);
    while (folder.next()) {
        const std::string& name = folder.current;
        if (isFolderEntry(name, folder.currentKind())) {
            add(name, kFolderMark);
            if (observer != nullptr)
                observer->entryListed();
            if (level < maxLevel && name != kParentName) {
                DirList child(platform::joinPath(path, name), level + 1);
                child.listName = name;
                child.outDir = subFolder;
                child.generate(listFiles, maxLevel, dirIcon, fileIcon, css, observer);
            }
        } else if (listFiles) {
            add(name, kFileMark);
            if (observer != nullptr)
                observer->entryListed();
        }
    }

    sort();
    buildPage(maxLevel).saveToFile(platform::joinPath(pageFolder, "Lista.html"));
    if (observer != nullptr)
        observer->folderWritten();
}
