#pragma once
// Names for table-driven cases: the case's description with every character
// that a test name cannot hold turned into "_", and a printer that shows a case
// as its description.

#include <algorithm>
#include <cctype>
#include <concepts>
#include <ostream>
#include <string>
#include <string_view>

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

template <class Case>
concept Described = requires(const Case& c) {
    { c.what } -> std::convertible_to<std::string_view>;
};

// GoogleTest prints a parameter it has no printer for as its raw bytes,
// pointers included, and those bytes end up in the names CTest keeps from one
// run to the next. A file of cases brings this printer in beside its case
// structs (`using test_support::PrintTo;`), where GoogleTest finds it.
template <Described Case>
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.what;
}

} // namespace test_support
