#include "platform/streamed_save.h"

#include "platform/save_seam.h"

#include <algorithm>
#include <cstring>
#include <memory>

// What a save does the same on every system; the system's calls are in
// posix/ and windows/.

namespace platform {
namespace {
save_seam::BeforeReplace beforeReplace = nullptr;
}

void StreamedSave::write(std::string_view piece)
{
    if (part_) {
        writeAll(piece);
        return;
    }
    const unsigned long long before = matched_;
    if (compare(piece))
        return;
    const auto agreed = static_cast<std::size_t>(matched_ - before);
    startReplacement();
    writeAll(piece.substr(agreed));
}

// Whether the existing file goes on with `piece`; matched_ counts the bytes
// that agree, up to the first difference.
bool StreamedSave::compare(std::string_view piece)
{
    char* buffer = chunkBuffer();
    while (!piece.empty()) {
        const std::size_t size = std::min(piece.size(), kChunk);
        std::size_t read = 0;
        if (!readOld(buffer, size, matched_, read))
            return false;
        const std::size_t same = agreeing(piece, buffer, read);
        matched_ += same;
        if (same < size)
            return false;
        piece.remove_prefix(size);
    }
    return true;
}

char* StreamedSave::chunkBuffer()
{
    thread_local std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(kChunk);
    return buffer.get();
}

std::size_t StreamedSave::agreeing(std::string_view piece, const char* buffer, std::size_t read)
{
    // Equal is the common case, and memcmp tells it fastest.
    if (std::memcmp(piece.data(), buffer, read) == 0)
        return read;
    return static_cast<std::size_t>(
        std::mismatch(piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(read), buffer).first -
        piece.begin());
}

bool saveFile(const Folder& folder, std::string_view name, std::string_view bytes,
              const std::string& shownPath, Existing existing)
{
    StreamedSave save(folder, name, shownPath, existing);
    save.write(bytes);
    return save.finish();
}

namespace save_seam {

void setBeforeReplace(BeforeReplace hook)
{
    beforeReplace = hook;
}

void beforeReplacing(std::string_view name)
{
    if (beforeReplace != nullptr)
        beforeReplace(name);
}

} // namespace save_seam

} // namespace platform
