/*
 * Parses the mount table afresh on each call and picks, among the entries of the given device, the
 * longest mount point that holds the path. Table and iterator are freed on every return.
 */
#include "platform/posix/mount_table.h"

#include <libmount.h>

#include <memory>

namespace platform::posix {
namespace {

struct TableFree {
    void operator()(libmnt_table* table) const { mnt_unref_table(table); }
};
struct IterFree {
    void operator()(libmnt_iter* iter) const { mnt_free_iter(iter); }
};

std::string text(const char* value)
{
    // libmount may return null for a field, and a string must not be built from null.
    return value != nullptr ? std::string(value) : std::string();
}

} // namespace

bool mountOf(const std::string& path, dev_t dev, Mount& found)
{
    const std::unique_ptr<libmnt_table, TableFree> table(mnt_new_table());
    if (!table || mnt_table_parse_mtab(table.get(), nullptr) != 0)
        return false;
    const std::unique_ptr<libmnt_iter, IterFree> iter(mnt_new_iter(MNT_ITER_FORWARD));
    if (!iter)
        return false;
    libmnt_fs* fs = nullptr;
    std::size_t longest = 0;
    bool any = false;
    while (mnt_table_next_fs(table.get(), iter.get(), &fs) == 0) {
        if (mnt_fs_get_devno(fs) != dev)
            continue;
        const std::string point = text(mnt_fs_get_target(fs));
        // The added slash keeps "/mnt/a" from holding "/mnt/ab"; "/" is tested apart, since with a
        // slash added it would be "//".
        const bool holds = path == point || point == "/" || path.starts_with(point + "/");
        // The later of two equal points is the one mounted over the other.
        if (holds && point.size() >= longest) {
            longest = point.size();
            found = {point, text(mnt_fs_get_fstype(fs)), text(mnt_fs_get_source(fs))};
            any = true;
        }
    }
    return any;
}

} // namespace platform::posix
