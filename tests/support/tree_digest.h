#pragma once
// A digest of everything below a folder, read through folder descriptors so
// that paths past the system's length limit are read too, and links are never
// followed: per entry its relative path, kind, mode, size, modification time
// and link target or content hash. Two equal digests mean nothing below the
// folder was written, made, removed, renamed or had its rights changed.

#include <map>
#include <string>

namespace test_support {

std::map<std::string, std::string> treeDigest(const std::string& root);

// Makes the folders of `relative` below `root` one name at a time (so the
// path may exceed the system's limit) and writes `bytes` as the file `file`
// in the last one when `file` is not empty.
void makeDeepFolders(const std::string& root, const std::string& relative,
                     const std::string& file = {}, const std::string& bytes = {});

// Removes `root` and everything below it, rights given back on the way, however
// deep it goes.
void removeTree(const std::string& root);

} // namespace test_support
