// The Windows save in pieces: the pieces are gathered and saved whole through
// saveBytesIn when the save ends, so a file is still never seen half-written.
// It neither bounds the memory of a big page nor keeps an equal file yet.

#include "platform/streamed_save.h"

#include "platform/create_file.h"

#include <utility>

namespace platform {

struct StreamedSave::PartFile {
    const Folder* folder;
    std::string bytes;
};

StreamedSave::StreamedSave(const Folder& folder, std::string_view name, std::string shownPath,
                           Existing)
    : folder_(-1), name_(name), shownPath_(std::move(shownPath)),
      part_(std::make_unique<PartFile>(PartFile{&folder, {}}))
{
}

StreamedSave::~StreamedSave() = default;

bool StreamedSave::createInPlace()
{
    return false;
}

void StreamedSave::startReplacement() {}

void StreamedSave::writeAll(std::string_view bytes)
{
    part_->bytes.append(bytes);
}

bool StreamedSave::compare(std::string_view)
{
    return false;
}

void StreamedSave::write(std::string_view piece)
{
    writeAll(piece);
}

bool StreamedSave::finish()
{
    saveBytesIn(*part_->folder, name_, part_->bytes, shownPath_);
    part_.reset();
    return true;
}

bool saveFile(const Folder& folder, std::string_view name, std::string_view bytes,
              const std::string& shownPath, Existing existing)
{
    StreamedSave save(folder, name, shownPath, existing);
    save.write(bytes);
    return save.finish();
}

} // namespace platform
