#pragma once
// The search pages' index: for every three folded characters (a gram) that
// some name holds, where each stands, as entry * 256 + position, in pieces
// chosen by the gram's hash, so a query loads only the pieces of its own
// grams. A query of three characters or more is answered exactly from its
// grams at their places in it, without reading a name; shorter ones, and
// names the engine does not fold (name_fold), are the page's own work.
//
// A piece, indice-NNNN.js, is one call:
//   ordivexBusca.indice(BUCKET, ["gram", "places", ...]);
// where "places" are the gram's places in increasing order, each as its
// difference from the one before, in base kBase, most significant digit
// first: the last digit of a number from kDigits' first half, the others
// from its second half. Printable ASCII but for the space and the six a
// script string or a page may read otherwise: nothing is escaped.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gram_index {

inline constexpr std::size_t kGram = 3;
inline constexpr std::string_view kDigits =
    "!#$%()*+,-./0123456789:;=?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_`abcdefghijklmnopqrstuvwxyz{|}~";
inline constexpr unsigned kBase = 44;
// About this much per piece, in at most 2^kMaxBucketBits pieces.
inline constexpr std::size_t kBucketBytes = 128u << 10;
inline constexpr unsigned kMaxBucketBits = 12;

// The piece a gram goes to among 2^bits; the page hashes alike.
std::uint32_t bucketOf(const char16_t* gram, unsigned bits);

// Appends a number in the digits above.
void appendNumber(std::string& out, std::uint64_t value);

// The file name of bucket `bucket`'s piece (numbered from 1 on disk).
std::string pieceName(std::size_t bucket);

class Builder {
public:
    // One of `parts` builders that share the grams out by their hash, each
    // fed every name (part 0 also keeps the loose entries); one builder for
    // the whole index by default.
    explicit Builder(unsigned part = 0, unsigned parts = 1) : part_(part), parts_(parts) {}

    // Entries in increasing order, each once, numbered as the pages' data
    // numbers them (in the order read).
    void add(std::uint64_t entry, std::string_view name);

    using Save = std::function<void(std::size_t piece, const std::string& bytes)>;
    // Saves every bucket's piece, numbered from 1; returns the bucket bits.
    unsigned write(const Save& save) const { return write({this}, save); }
    // The same for the index the parts make together, theirs in turn in
    // each piece.
    static unsigned write(const std::vector<const Builder*>& parts, const Save& save);

    // The entries whose names the page searches itself, coded as places are.
    const std::string& loose() const { return loose_; }

private:
    struct List {
        std::uint64_t gram;
        std::uint64_t last = 0;
        std::string places;
    };
    List& list(std::uint64_t gram);

    unsigned part_;
    unsigned parts_;
    std::vector<List> lists_;
    std::vector<std::uint32_t> slots_; // open addressing: list index + 1, 0 free
    std::size_t bytes_ = 0;
    std::string loose_;
    std::uint64_t lastLoose_ = 0;
    std::u16string folded_;
};

} // namespace gram_index
