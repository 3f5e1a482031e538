#pragma once
// What a file's first bytes say about it being an archive, before the
// archive library is asked: most files of a backup are not archives, and
// asking the library costs its every format's test, which reads and, for a
// compressed file, decompresses far more than these few bytes.

#include "platform/read_only_file.h"

namespace archive_sniff {

enum class Kind {
    None,       // no archive format starts so
    Zip,        // a ZIP's end-of-directory record ends the file
    Compressed, // a compressed stream, which may hold a TAR or a cpio
    Other,      // the signature of an archive format, or a program an archive may follow
};

Kind of(platform::ReadOnlyFile& file);

} // namespace archive_sniff
