#pragma once
// Names for table-driven cases: the case's description with every character
// that a test name cannot hold turned into "_".

#include <algorithm>
#include <cctype>
#include <string>

namespace test_support {

inline std::string caseName(std::string description)
{
    std::replace_if(
        description.begin(), description.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return description;
}

// For INSTANTIATE_TEST_SUITE_P: any case type with a `what` description.
struct ByDescription {
    template <class Info>
    std::string operator()(const Info& info) const
    {
        return caseName(info.param.what);
    }
};

} // namespace test_support
