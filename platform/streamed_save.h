#pragma once
// The save of a file handed over in pieces, so a page of a million entries is
// never held whole. A file not there yet is written in place and removed
// again unless written whole. An existing file is replaced only once the new
// one is complete: the bytes go to a temporary file in the same folder,
// renamed over it at the end and removed on any failure, so the old file or
// the new one is there, never a part. Before it makes its temporary, a
// replacement removes from the folder the temporaries a killed process left
// there: only regular files named as a save names them, and only those of a
// process that no longer runs (another run writing the same tree keeps its
// own). Nothing else in the folder is touched, and a folder where nothing is
// replaced is not read.
//
// An existing regular file may be kept: with Existing::KeepWhenEqual the
// pieces are first compared with the file's bytes, and a file that already
// holds exactly what is saved is left untouched (no temporary, no rename, its
// blocks and times unchanged). At the first difference the save goes on in a
// temporary file, which starts with the bytes that matched.
//
// Something other than a regular file where the file goes (a link, a folder,
// a FIFO, a device) is never opened or replaced. Raises EFCreateError
// ("Cannot create file PATH") when the file cannot be made and EFWriteError
// ("Cannot write file PATH") when it cannot be written whole; the system's
// reason travels beside the message.

#include "platform/folder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Takes a file's bytes in order, a piece at a time.
class PieceWriter {
public:
    virtual void write(std::string_view piece) = 0;

protected:
    ~PieceWriter() = default;
};

enum class Existing {
    Replace,         // write the file anyway
    KeepWhenEqual,   // leave a file that already holds these bytes
    NoneInNewFolder, // the folder was made by this run: nothing to compare with
};

class StreamedSave final : public PieceWriter {
public:
    // Saves as `name` inside `folder`, which must stay open until finish();
    // `shownPath` is the path messages give.
    StreamedSave(const Folder& folder, std::string_view name, std::string shownPath,
                 Existing existing);
    ~StreamedSave();
    StreamedSave(const StreamedSave&) = delete;
    StreamedSave& operator=(const StreamedSave&) = delete;

    void write(std::string_view piece) override;
    // Ends the save; true when the file was written, false when it was kept.
    bool finish();

private:
    struct PartFile;
    bool createInPlace();
    void startReplacement();
    void writeAll(std::string_view bytes);
    bool compare(std::string_view piece);
    // Reads up to `size` bytes of the existing file at `offset`; fewer at its
    // end. False on a failure of the system's.
    bool readOld(char* into, std::size_t size, unsigned long long offset, std::size_t& read);
    // The old file is read back in pieces of kChunk bytes, into a buffer each
    // thread keeps for all its saves.
    static constexpr std::size_t kChunk = 64 * 1024;
    static char* chunkBuffer();
    // How many of the `read` bytes in `buffer` agree with the start of `piece`.
    static std::size_t agreeing(std::string_view piece, const char* buffer, std::size_t read);

    // The system's handles (a descriptor on POSIX, a HANDLE on Windows); -1 for none.
    std::intptr_t folder_;
    std::string name_;
    std::string shownPath_;
    std::intptr_t old_ = -1;         // the existing file while its bytes still match
    unsigned long long oldSize_ = 0;
    unsigned long long matched_ = 0; // bytes of the existing file matched so far
    std::unique_ptr<PartFile> part_; // the file being written, once writing has started
    bool replacing_ = false;         // part_ is a temporary that replaces the file
};

// The whole file at once; true when written, false when kept.
bool saveFile(const Folder& folder, std::string_view name, std::string_view bytes,
              const std::string& shownPath, Existing existing);

} // namespace platform
