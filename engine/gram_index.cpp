#include "engine/gram_index.h"

#include "engine/name_fold.h"
#include "engine/search_data.h"
#include "platform/utf8.h"

#include <array>
#include <cstdio>

namespace gram_index {
namespace {

std::uint64_t gramKey(const char16_t* gram)
{
    return (std::uint64_t{gram[0]} << 32) | (std::uint64_t{gram[1]} << 16) | gram[2];
}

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
    return bits == 0 ? 0 : hash >> (32 - bits);
}

void appendNumber(std::string& out, std::uint64_t value)
{
    std::array<unsigned char, 16> digits{};
    std::size_t count = 0;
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
    if (2 * (lists_.size() + 1) > slots_.size()) {
        slots_.assign(slots_.empty() ? 1024 : slots_.size() * 2, 0);
        for (std::size_t k = 0; k < lists_.size(); ++k) {
            std::size_t at = slotOf(lists_[k].gram, slots_.size() - 1);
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
    lists_.push_back({gram, 0, {}});
    slots_[at] = static_cast<std::uint32_t>(lists_.size());
    return lists_.back();
}

void Builder::add(std::uint64_t entry, std::string_view name)
{
    if (!name_fold::fold(name, folded_)) {
        appendNumber(loose_, entry - lastLoose_);
        lastLoose_ = entry;
        return;
    }
    for (std::size_t at = 0; at + kGram <= folded_.size(); ++at) {
        List& places = list(gramKey(folded_.data() + at));
        const std::uint64_t place = entry * 256 + at;
        const std::size_t before = places.places.size();
        appendNumber(places.places, place - places.last);
        bytes_ += places.places.size() - before;
        places.last = place;
    }
}

unsigned Builder::write(const Save& save) const
{
    unsigned bits = 0;
    while (bits < kMaxBucketBits && (bytes_ + 16 * lists_.size()) >> bits > kBucketBytes)
        ++bits;
    const std::size_t buckets = std::size_t{1} << bits;
    // Lists by bucket, each bucket's in the order first met.
    std::vector<std::uint32_t> bucket(lists_.size());
    std::vector<std::size_t> start(buckets + 1, 0);
    for (std::size_t k = 0; k < lists_.size(); ++k) {
        const std::uint64_t key = lists_[k].gram;
        const char16_t gram[kGram] = {static_cast<char16_t>(key >> 32), static_cast<char16_t>(key >> 16),
                                      static_cast<char16_t>(key)};
        bucket[k] = bucketOf(gram, bits);
        ++start[bucket[k] + 1];
    }
    for (std::size_t b = 0; b < buckets; ++b)
        start[b + 1] += start[b];
    std::vector<std::uint32_t> order(lists_.size());
    {
        std::vector<std::size_t> next(start.begin(), start.end() - 1);
        for (std::size_t k = 0; k < lists_.size(); ++k)
            order[next[bucket[k]]++] = static_cast<std::uint32_t>(k);
    }
    std::string piece, gram;
    for (std::size_t b = 0; b < buckets; ++b) {
        piece.assign("ordivexBusca.indice(").append(std::to_string(b)).append(",[");
        for (std::size_t i = start[b]; i < start[b + 1]; ++i) {
            const List& list = lists_[order[i]];
            gram.clear();
            for (const int shift : {32, 16, 0})
                platform::appendUtf8Sequence(gram, static_cast<std::uint32_t>((list.gram >> shift) & 0xFFFFu));
            if (i > start[b])
                piece.push_back(',');
            search_data::appendScriptString(piece, gram);
            piece.append(",\"").append(list.places).push_back('"');
        }
        piece.append("]);\n");
        save(b + 1, piece);
    }
    return bits;
}

} // namespace gram_index
