// A listing's search data and record as the shelf reads them, from a disc
// that may hold anything. The input is one or the other, by its first byte:
// - a record the reader takes is one format() writes byte for byte, so no
//   two texts read as the same record;
// - a piece the reader takes hands on only what its own checks promise, here
//   checked apart from it: folders numbered from 0 up, entries of the folder
//   just defined, sub-folder indices rising among its names and own pages among
//   the folders defined before it, every page link relative and inside the listing.

#include "engine/listing_record.h"
#include "engine/search_data.h"
#include "fuzz_check.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

class CheckingSink final : public search_data::Sink {
public:
    void folder(std::int64_t id, std::string&& path, std::string&& url) override
    {
        (void)path;
        FUZZ_CHECK(id == folders_);
        FUZZ_CHECK(search_data::isListingPageLink(url));
        ++folders_;
    }
    void items(std::int64_t folder, std::vector<std::string>&& names,
               std::vector<std::pair<std::uint32_t, std::int64_t>>&& subFolders) override
    {
        FUZZ_CHECK(folder == folders_ - 1);
        FUZZ_CHECK(!names.empty());
        std::int64_t last = -1;
        for (const auto& [index, ownPage] : subFolders) {
            FUZZ_CHECK(static_cast<std::int64_t>(index) > last && index < names.size());
            FUZZ_CHECK(ownPage >= -1 && ownPage < folder);
            last = index;
        }
    }

private:
    std::int64_t folders_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view text = fuzz::asText(data + 1, size - 1);
    std::string error;
    if (data[0] % 2 == 0) {
        listing_record::Record record;
        if (listing_record::parse(text, record, error))
            FUZZ_CHECK(listing_record::format(record) == text);
        else
            FUZZ_CHECK(!error.empty());
    } else {
        search_data::Reader reader;
        CheckingSink sink;
        if (!reader.read(text, 1, sink, error))
            FUZZ_CHECK(!error.empty());
    }
    return 0;
}
