#pragma once
// A page's form as data, as a form description file gives it: the window, then
// one row per element naming the page member it becomes, its box at 100%, its
// text and its font. Child windows take the focus in the order they are made,
// so their rows come in tab order.

#include "win32/controls.h"

#include <span>
#include <string_view>
#include <variant>

namespace win32 {

// The page window: its caption, the client height, how many of the
// background's 300 rows show, and the background's artwork.
struct PageLook {
    std::string_view caption;
    int clientHeight;
    int pictureHeight;
    const char* background;
};

// Options of an element beyond a label's own (Label::Options).
enum ElementOptions : unsigned {
    kLabelOptions = 0xFF,
    kReadOnly = 1u << 8, // an edit that only the program fills
    kChecked = 1u << 9,  // a check box checked at start
    kDisabled = 1u << 10,
};

// One row, whatever kind of element it describes.
struct ElementLook {
    std::string_view name;
    Box box;
    std::string_view text;     // a label's text, a button's caption
    const char* artwork;       // an image's picture, a button's glyph
    Font font;                 // a label's
    unsigned options;
    COLORREF colour;           // a label's
};

template <class Page>
struct FormElement {
    std::string_view name;
    std::variant<Label* Page::*, Image* Page::*, Edit* Page::*, CheckBox* Page::*, SpinEdit* Page::*,
                 GlyphButton* Page::*>
        member;
    Box box;
    std::string_view text = {};
    const char* artwork = nullptr;
    Font font = kPageFont;
    unsigned options = 0;
    COLORREF colour = kDefaultColour;

    ElementLook look() const { return {name, box, text, artwork, font, options, colour}; }
};

// Makes every element of `form` on `page` and points its member at it.
template <class Page>
void buildForm(Page& page, std::span<const FormElement<Page>> form)
{
    for (const FormElement<Page>& element : form)
        std::visit([&](auto member) { page.place(page.*member, element.look()); }, element.member);
}

} // namespace win32
