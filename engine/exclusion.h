#pragma once
// What a listing leaves out: shell patterns given with --exclude, and with
// --exclude-system the folders and files that operating systems and file
// servers leave on drives. A left-out entry is not listed, not descended
// into and not counted; ".." is never left out.
//
// A pattern reads as the C library's fnmatch reads one, without FNM_PERIOD:
// "*" any run of characters, "?" one character, "[...]" one character of a
// set ("[!...]" or "[^...]" one outside it, with ranges "a-z" and classes
// "[:alpha:]"), "\" taking the next character as it is; a wildcard matches a
// leading dot too. A character is one UTF-8 sequence, or one byte that is not
// part of one (on Windows a name's lone surrogate, as its WTF-8 holds it, is
// one character too). Matching is on the bytes as they are on disk,
// case-sensitive, with no Unicode normalisation.
//
// A pattern without "/" is matched against each entry's name. One that holds
// a "/" is matched against the entry's path from the source's top, its names
// joined with "/" as the walk went (through links), anchored there: a
// wildcard never matches a "/", a leading "/" anchors the same, and a trailing
// "/" matches folders only. The system names are matched as names at any
// depth, whatever their case.

#include <string>
#include <string_view>
#include <vector>

namespace exclusion {

// The names --exclude-system leaves out, as patterns.
const std::vector<std::string_view>& systemNames();

class Rules {
public:
    // Adds a --exclude pattern. Returns false, with `error` set to why, for an
    // empty pattern or one that is only "/".
    bool addPattern(std::string_view pattern, std::string& error);
    // Adds the system names, once however often asked.
    void addSystemNames();

    bool empty() const { return patterns_.empty(); }
    // Whether some pattern is matched against paths, which the caller then
    // has to give.
    bool needsPath() const { return needsPath_; }

    // Whether the entry `name` of the folder at `folderPath` (from the
    // source's top, names joined with "/", empty for the top) is left out.
    bool leavesOut(std::string_view folderPath, std::string_view name, bool isFolder) const;

private:
    struct Pattern {
        std::string text;         // without the anchoring and trailing "/"
        bool onPath = false;      // matched against the path
        bool foldersOnly = false; // a trailing "/"
        bool ignoreCase = false;  // the system names
    };
    std::vector<Pattern> patterns_;
    bool needsPath_ = false;
    bool systemNames_ = false; // added already
};

// fnmatch with FNM_PATHNAME when `path` is set (no wildcard matches "/"),
// characters as above; `ignoreCase` folds ASCII letters only.
bool matches(std::string_view pattern, std::string_view text, bool path, bool ignoreCase = false);

} // namespace exclusion
