/*
 * Holds the style sheet as lines without line ends, and adds the rules for details to a caller's
 * lines on request.
 */
#include "resources/stylesheet.h"

namespace resources {

const std::vector<std::string>& styleSheetLines()
{
    // Built on the first call and kept, so the returned reference stays valid between calls.
    static const std::vector<std::string> lines = {
        "body{",
        "\tfont-family:verdana;",
        "\tfont-size:11px;",
        "}",
        ".ico{",
        "\tvertical-align: bottom;",
        "}",
        "#info{",
        "    color: #B0B0B0;",
        "    font-size:10px;",
        "}",
        "a{",
        "   text-decoration:none;",
        "   color: black;",
        "}",
        "",
        "a:hover{",
        "   font-weight: bold;",
        "}",
    };
    return lines;
}

const std::vector<std::string>& detailsStyleLines()
{
    static const std::vector<std::string> lines = {
        ".det{",
        "    color: #808080;",
        "    margin-left: 1.5em;",
        "}",
        // The icons of a page with details, in the place and size of the
        // images of the other pages; the files lie beside this sheet.
        ".dir,.arq{",
        "    display: inline-block;",
        "    width: 16px;",
        "    height: 16px;",
        "    vertical-align: bottom;",
        "}",
        ".dir{",
        "    background: url('ImgDir.bmp');",
        "}",
        ".arq{",
        "    background: url('ImgArq.bmp');",
        "}",
    };
    return lines;
}

// `lines` is taken by value, so passing styleSheetLines() extends a copy and leaves the shared
// list as it was.
std::vector<std::string> styleSheetFor(std::vector<std::string> lines, bool details)
{
    if (details) {
        const auto& more = detailsStyleLines();
        // Added at the end, after the caller's own rules: the 19 lines of styleSheetLines() become
        // 35.
        lines.insert(lines.end(), more.begin(), more.end());
    }
    return lines;
}

} // namespace resources
