#include "engine/exclusion.h"

#include "platform/utf8.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <utility>

namespace exclusion {
namespace {

// The C library's fnmatch cannot be used: whether its "?" takes one byte or
// one character depends on the locale, and on some systems it has no UTF-8
// at all. This is the same matching on characters as defined in the header.

#ifdef _WIN32
constexpr platform::Surrogates kSurrogates = platform::Surrogates::Accepted;
#else
constexpr platform::Surrogates kSurrogates = platform::Surrogates::Refused;
#endif

// A byte that is not part of a UTF-8 sequence stands for itself, apart from
// every code point.
constexpr std::uint32_t kLoneByte = 0x110000;

struct Char {
    std::uint32_t value;
    std::size_t length;
};
// Matches no member of a set: for reading a set only to find its end.
constexpr Char kNoChar{0xFFFFFFFFu, 0};

Char charAt(std::string_view text, std::size_t at, bool ignoreCase)
{
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80)
        return {ignoreCase && byte >= 'A' && byte <= 'Z' ? byte + 32u : byte, 1};
    std::uint32_t codePoint = 0;
    const std::size_t length = platform::decodeUtf8Sequence(text.substr(at), codePoint, kSurrogates);
    if (length == 0)
        return {kLoneByte + byte, 1};
    return {codePoint, length};
}

bool inClass(std::string_view name, std::uint32_t value)
{
    if (value >= 0x80)
        return false;
    const int c = static_cast<int>(value);
    static constexpr std::array<std::pair<std::string_view, int (*)(int)>, 12> kClasses{{
        {"alnum", std::isalnum}, {"alpha", std::isalpha}, {"blank", std::isblank},
        {"cntrl", std::iscntrl}, {"digit", std::isdigit}, {"graph", std::isgraph},
        {"lower", std::islower}, {"print", std::isprint}, {"punct", std::ispunct},
        {"space", std::isspace}, {"upper", std::isupper}, {"xdigit", std::isxdigit},
    }};
    for (const auto& [className, test] : kClasses)
        if (className == name)
            return test(c) != 0;
    return false;
}

// The bracket expression whose "[" is at pattern[at - 1], tested against `c`.
// Returns false when the expression is not closed, so the "[" is a plain
// character; else sets `matched` and `end` (just past the "]").
bool bracket(std::string_view pattern, std::size_t at, Char c, bool ignoreCase, bool& matched,
             std::size_t& end)
{
    bool negated = false;
    if (at < pattern.size() && (pattern[at] == '!' || pattern[at] == '^')) {
        negated = true;
        ++at;
    }
    bool found = false;
    bool first = true;
    // Reads one member character, "\" taking the next one as it is.
    auto member = [&](Char& out) {
        if (pattern[at] == '\\' && at + 1 < pattern.size())
            ++at;
        out = charAt(pattern, at, ignoreCase);
        at += out.length;
    };
    while (at < pattern.size()) {
        if (pattern[at] == ']' && !first) {
            matched = found != negated;
            end = at + 1;
            return true;
        }
        first = false;
        if (pattern.substr(at).starts_with("[:")) {
            const std::size_t close = pattern.find(":]", at + 2);
            if (close != std::string_view::npos) {
                found = found || inClass(pattern.substr(at + 2, close - at - 2), c.value);
                at = close + 2;
                continue;
            }
        }
        Char low{};
        member(low);
        Char high = low;
        if (at + 1 < pattern.size() && pattern[at] == '-' && pattern[at + 1] != ']') {
            ++at;
            member(high);
        }
        found = found || (c.value >= low.value && c.value <= high.value);
    }
    return false;
}

// One pattern character, wildcard or set at pattern[at], against `c`; `next`
// is where the pattern goes on.
bool matchOne(std::string_view pattern, std::size_t at, Char c, bool ignoreCase, std::size_t& next)
{
    if (pattern[at] == '?') {
        next = at + 1;
        return true;
    }
    if (pattern[at] == '[') {
        bool matched = false;
        if (bracket(pattern, at + 1, c, ignoreCase, matched, next))
            return matched;
    }
    if (pattern[at] == '\\' && at + 1 < pattern.size())
        ++at;
    const Char own = charAt(pattern, at, ignoreCase);
    next = at + own.length;
    return own.value == c.value;
}

// One name against a pattern without "/". Only the last "*" met is ever taken
// back, so the cost stays the product of the two lengths at worst.
bool matchName(std::string_view pattern, std::string_view name, bool ignoreCase)
{
    std::size_t p = 0;
    std::size_t t = 0;
    std::size_t starPattern = std::string_view::npos;
    std::size_t starText = 0;
    while (t < name.size()) {
        if (p < pattern.size()) {
            if (pattern[p] == '*') {
                starPattern = ++p;
                starText = t;
                continue;
            }
            const Char c = charAt(name, t, ignoreCase);
            std::size_t next = 0;
            if (matchOne(pattern, p, c, ignoreCase, next)) {
                p = next;
                t += c.length;
                continue;
            }
        }
        if (starPattern == std::string_view::npos)
            return false;
        starText += charAt(name, starText, ignoreCase).length;
        t = starText;
        p = starPattern;
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// The next "/"-separated part of a pattern from `at`; an escaped "/" separates
// too, as no name holds one. `goesOn` tells whether a "/" ended it.
std::string_view nextPart(std::string_view pattern, std::size_t& at, bool& goesOn)
{
    const std::size_t start = at;
    goesOn = true;
    while (at < pattern.size()) {
        if (pattern[at] == '/')
            return pattern.substr(start, at++ - start);
        // A "/" inside a set is one of its members, though it never matches.
        bool matched = false;
        std::size_t end = 0;
        if (pattern[at] == '[' && bracket(pattern, at + 1, kNoChar, false, matched, end)) {
            at = end;
            continue;
        }
        if (pattern[at] == '\\' && at + 1 < pattern.size()) {
            if (pattern[at + 1] == '/') {
                const std::string_view part = pattern.substr(start, at - start);
                at += 2;
                return part;
            }
            ++at;
        }
        ++at;
    }
    goesOn = false;
    return pattern.substr(start);
}

} // namespace

const std::vector<std::string_view>& systemNames()
{
    static const std::vector<std::string_view> names{
        "$RECYCLE.BIN", "RECYCLER",  "System Volume Information", ".Trash-*",
        ".Trashes",     ".Spotlight-V100", ".fseventsd", ".TemporaryItems",
        "lost+found",   "@eaDir",    "#snapshot", ".DS_Store",
        "Thumbs.db",    "desktop.ini",
    };
    return names;
}

bool matches(std::string_view pattern, std::string_view text, bool path, bool ignoreCase)
{
    if (!path)
        return matchName(pattern, text, ignoreCase);
    // A wildcard never matches "/": the path and the pattern match part by part.
    std::size_t p = 0;
    std::size_t t = 0;
    for (;;) {
        bool patternGoesOn = false;
        const std::string_view part = nextPart(pattern, p, patternGoesOn);
        const std::size_t slash = text.find('/', t);
        const bool textGoesOn = slash != std::string_view::npos;
        const std::string_view name = text.substr(t, textGoesOn ? slash - t : std::string_view::npos);
        if (patternGoesOn != textGoesOn || !matchName(part, name, ignoreCase))
            return false;
        if (!textGoesOn)
            return true;
        t = slash + 1;
    }
}

bool Rules::addPattern(std::string_view pattern, std::string& error)
{
    Pattern rule;
    rule.onPath = pattern.find('/') != std::string_view::npos;
    while (!pattern.empty() && pattern.front() == '/')
        pattern.remove_prefix(1);
    while (!pattern.empty() && pattern.back() == '/') {
        rule.foldersOnly = true;
        pattern.remove_suffix(1);
    }
    if (pattern.empty()) {
        error = "a pattern must not be empty nor only '/'";
        return false;
    }
    rule.text = pattern;
    needsPath_ = needsPath_ || rule.onPath;
    patterns_.push_back(std::move(rule));
    return true;
}

void Rules::addSystemNames()
{
    if (systemNames_)
        return;
    systemNames_ = true;
    for (const std::string_view name : systemNames())
        patterns_.push_back({std::string(name), false, false, true});
}

bool Rules::leavesOut(std::string_view folderPath, std::string_view name, bool isFolder) const
{
    if (name == "..")
        return false;
    std::string path;
    for (const Pattern& rule : patterns_) {
        if (rule.foldersOnly && !isFolder)
            continue;
        if (!rule.onPath) {
            if (matchName(rule.text, name, rule.ignoreCase))
                return true;
            continue;
        }
        if (path.empty()) {
            path.reserve(folderPath.size() + 1 + name.size());
            path.append(folderPath);
            if (!folderPath.empty())
                path.push_back('/');
            path.append(name);
        }
        if (matches(rule.text, path, true, rule.ignoreCase))
            return true;
    }
    return false;
}

} // namespace exclusion
