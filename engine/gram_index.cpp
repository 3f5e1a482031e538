/*
 * Gathers, for every gram of the folded names, a growing string of coded place differences, then
 * deals these lists out to buckets and renders each bucket as a script call. add asks list for a
 * gram's entry, found or made through the hash slots, and appends to it. write only reads the
 * builders, so it belongs after the last add. Builders of one set never hold the same gram twice
 * between them, so their lists are joined without merging.
 */
#include "engine/gram_index.h"

#include "engine/name_fold.h"
#include "engine/search_data.h"
#include "platform/utf8.h"

#include <array>
#include <cstdio>

namespace gram_index {
namespace {

// The first unit lands highest, in 48 bits: "abc" gives 0x006100620063. write takes the units out
// again with the same shifts.
std::uint64_t gramKey(const char16_t* gram)
{
    return (std::uint64_t{gram[0]} << 32) | (std::uint64_t{gram[1]} << 16) | gram[2];
}

// The mask must be a power of two minus one, which list ensures by starting at 1024 slots and
// doubling.
std::size_t slotOf(std::uint64_t key, std::size_t mask)
{
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask;
}

} // namespace

std::uint32_t bucketOf(const char16_t* gram, unsigned bits)
{
    std::uint32_t hash = 0;
    for (std::size_t k = 0; k < kGram; ++k)
        hash = (hash ^ gram[k]) * 0x9E3779B1u;
    // The top bits choose the bucket. With 0 bits the shift would be by 32, undefined for a 32-bit
    // value, so that case is answered apart.
    return bits == 0 ? 0 : hash >> (32 - bits);
}

// The digits are found from the last to the first and written in reverse. 100 is 2 * 44 + 12, so
// it becomes "T0": kDigits[44 + 2], then kDigits[12].
void appendNumber(std::string& out, std::uint64_t value)
{
    // The largest 64-bit value takes 12 digits in base 44, so 16 are enough.
    std::array<unsigned char, 16> digits{};
    std::size_t count = 0;
    // The body runs once even for zero, which gives the single digit "!".
    do {
        digits[count++] = static_cast<unsigned char>(value % kBase);
        value /= kBase;
    } while (value != 0);
    // The last digit from the first half, those before it from the second.
    while (count > 1)
        out.push_back(kDigits[kBase + digits[--count]]);
    out.push_back(kDigits[digits[0]]);
}

std::string pieceName(std::size_t bucket)
{
    std::array<char, 32> name{};
    std::snprintf(name.data(), name.size(), "indice-%04zu.js", bucket);
    return name.data();
}

Builder::List& Builder::list(std::uint64_t gram)
{
    // At most half the slots are taken, so a probe always meets a free one and ends. The first
    // call grows the empty table too.
    if (2 * (lists_.size() + 1) > slots_.size()) {
        slots_.assign(slots_.empty() ? 1024 : slots_.size() * 2, 0);
        for (std::size_t k = 0; k < lists_.size(); ++k) {
            std::size_t at = slotOf(lists_[k].gram, slots_.size() - 1);
            // The grams in lists_ are distinct, so only a free slot is looked for and no key is
            // compared.
            while (slots_[at] != 0)
                at = (at + 1) & (slots_.size() - 1);
            slots_[at] = static_cast<std::uint32_t>(k + 1);
        }
    }
    std::size_t at = slotOf(gram, slots_.size() - 1);
    while (slots_[at] != 0) {
        List& found = lists_[slots_[at] - 1];
        if (found.gram == gram)
            return found;
        at = (at + 1) & (slots_.size() - 1);
    }
    // The reference returned holds only until the next call, which may move lists_.
    lists_.push_back({gram, 0, {}});
    slots_[at] = static_cast<std::uint32_t>(lists_.size());
    return lists_.back();
}

void Builder::add(std::uint64_t entry, std::string_view name)
{
    if (!name_fold::fold(name, folded_)) {
        // Every part is fed this name, so only part 0 notes it; otherwise the entry would be kept
        // once per part.
        if (part_ == 0) {
            appendNumber(loose_, entry - lastLoose_);
            lastLoose_ = entry;
        }
        return;
    }
    // Written as a sum because size() - kGram would wrap for a name shorter than a gram.
    for (std::size_t at = 0; at + kGram <= folded_.size(); ++at) {
        const std::uint64_t key = gramKey(folded_.data() + at);
        // The share depends on the gram alone, so all its places gather in one builder.
        if (parts_ > 1 && ((key * 0xD6E8FEB86659FD93ull) >> 40) % parts_ != part_)
            continue;
        List& places = list(key);
        // Each entry has 256 positions: entry 3 at 5 is 773, entry 4 at 0 is 1024. Between them
        // 251 is stored, as "WE".
        const std::uint64_t place = entry * 256 + at;
        const std::size_t before = places.places.size();
        appendNumber(places.places, place - places.last);
        bytes_ += places.places.size() - before;
        places.last = place;
    }
}

unsigned Builder::write(const std::vector<const Builder*>& parts, const Save& save)
{
    std::size_t bytes = 0;
    std::size_t lists = 0;
    for (const Builder* part : parts) {
        bytes += part->bytes_;
        lists += part->lists_.size();
    }
    unsigned bits = 0;
    // Takes the fewest bits that bring the average piece down to kBucketBytes, allowing 16 bytes a
    // list for the gram and punctuation. An estimate of 1,000,000 bytes gives 3 bits: 125,000 for
    // each of 8 pieces.
    while (bits < kMaxBucketBits && (bytes + 16 * lists) >> bits > kBucketBytes)
        ++bits;
    const std::size_t buckets = std::size_t{1} << bits;
    // Lists by bucket: part by part, each part's in the order first met.
    std::vector<std::pair<const List*, std::uint32_t>> all;
    all.reserve(lists);
    // Counts are kept one place up, so that the running sum leaves in start[b] the first list of
    // bucket b and in start[b + 1] its end.
    std::vector<std::size_t> start(buckets + 1, 0);
    for (const Builder* part : parts) {
        for (const List& list : part->lists_) {
            const char16_t gram[kGram] = {static_cast<char16_t>(list.gram >> 32),
                                          static_cast<char16_t>(list.gram >> 16), static_cast<char16_t>(list.gram)};
            all.emplace_back(&list, bucketOf(gram, bits));
            ++start[all.back().second + 1];
        }
    }
    for (std::size_t b = 0; b < buckets; ++b)
        start[b + 1] += start[b];
    std::vector<const List*> order(all.size());
    {
        // A copy moves on as lists are placed, since start is still needed to bound each bucket
        // below.
        std::vector<std::size_t> next(start.begin(), start.end() - 1);
        for (const auto& [list, bucket] : all)
            order[next[bucket]++] = list;
    }
    std::string piece, gram;
    for (std::size_t b = 0; b < buckets; ++b) {
        piece.assign("ordivexBusca.indice(").append(std::to_string(b)).append(",[");
        for (std::size_t i = start[b]; i < start[b + 1]; ++i) {
            const List& list = *order[i];
            gram.clear();
            for (const int shift : {32, 16, 0})
                platform::appendUtf8Sequence(gram, static_cast<std::uint32_t>((list.gram >> shift) & 0xFFFFu));
            if (i > start[b])
                piece.push_back(',');
            search_data::appendScriptString(piece, gram);
            piece.append(",\"").append(list.places).push_back('"');
        }
        piece.append("]);\n");
        // An empty bucket is saved too, with an empty array, so every number up to the bucket
        // count has its piece. The call inside counts from 0, the piece from 1.
        save(b + 1, piece);
    }
    return bits;
}

} // namespace gram_index
