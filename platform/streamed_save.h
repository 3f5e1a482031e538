#pragma once
// The save of a file handed over in pieces, so a page of a million entries is
// never held whole. An existing regular file may be kept: with
// Existing::KeepWhenEqual the pieces are first compared with the file's bytes,
// and a file that already holds exactly what is saved is left untouched (not
// opened for writing, its blocks and times unchanged). Writing starts only at
// the first difference, after the bytes that matched.
//
// Raises EFCreateError ("Cannot create file PATH") when the file cannot be made,
// and Exception ("Cannot write file PATH") when it cannot be written whole.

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
    Replace,       // the folder is new, or the file is to be written anyway
    KeepWhenEqual, // leave a file that already holds these bytes
};

class StreamedSave final : public PieceWriter {
public:
    StreamedSave(std::string path, Existing existing);
    ~StreamedSave();
    StreamedSave(const StreamedSave&) = delete;
    StreamedSave& operator=(const StreamedSave&) = delete;

    void write(std::string_view piece) override;
    // Ends the save; true when the file was written, false when it was kept.
    bool finish();

private:
    void startWriting(std::string_view rest);
    void writeAll(std::string_view bytes);
    bool compare(std::string_view piece);

    std::string path_;
    int old_ = -1;       // the existing file while its bytes still match
    int out_ = -1;       // the file being written, once writing has started
    unsigned long long matched_ = 0; // bytes of the existing file matched so far
    unsigned long long written_ = 0; // bytes written so far (from offset 0)
    bool cutAtEnd_ = false;          // an old file written over: cut it where the bytes end
};

// The whole file at once; true when written, false when kept.
bool saveFile(const std::string& path, std::string_view bytes, Existing existing);

} // namespace platform
