/*
 * Describes the first page as constant data: kPage for the window and a table pairing each
 * element's name and TForm1 member pointer with its box, text, picture, font and flags. Member
 * pointers let the table be fixed at compile time, before a page object exists. The order of the
 * rows for windows carries meaning, because it is the tab order.
 */
#pragma once
// Page 1's form: its window and its elements, at 100%.

#include "wizard/win32/Unit1.h"
#include "wizard/win32/page_fonts.h"

#include "pages/page_texts.h"
#include "win32/page_form.h"

namespace wizard_win32::form1 {

namespace texts = page_texts::source;
using win32::Label;

inline constexpr win32::PageLook kPage{texts::kCaption, 340, 300, "background_colour"};

// A box is left, top, width, height: e starts at 31 and is 329 wide, so it ends at 360, five short
// of btSelecionar at 365.
inline constexpr win32::FormElement<TForm1> kElements[] = {
    {"Label1", &TForm1::Label1, {133, 9, 361, 25}, texts::kTitle, nullptr, kTitleFont, Label::kRight},
    {"Label2", &TForm1::Label2, kStepBox, texts::kStep, nullptr, kStepFont, Label::kCentreVertically, kSilver},
    {"Image2", &TForm1::Image2, {204, 55, 32, 32}, {}, "emblem"},
    {"Label4", &TForm1::Label4, {241, 53, 180, 25}, texts::kProgramName, nullptr, {L"MS Sans Serif", 16, true}},
    {"Label7", &TForm1::Label7, {367, 58, 28, 13}, texts::kBeta, nullptr, win32::kPageFont, 0, kGrey},
    {"Label5", &TForm1::Label5, {205, 113, 265, 33}, texts::kWelcome, nullptr, kTextFont, Label::kWordWrap},
    {"Label3", &TForm1::Label3, {205, 161, 265, 81}, texts::kInstructions, nullptr, kTextFont, Label::kWordWrap},
    // The windows, in tab order.
    {"e", &TForm1::e, {31, 263, 329, 21}, {}, nullptr, win32::kPageFont, win32::kReadOnly},
    {"btSelecionar", &TForm1::btSelecionar, {365, 262, 95, 24}, page_texts::kSelecionar, "glyph_folder"},
    {"btContinuar", &TForm1::btContinuar, kContinuarBox, page_texts::kContinuar, "glyph_continue",
     win32::kPageFont, win32::kDisabled},
    {"btSair", &TForm1::btSair, kSairBox, page_texts::kSair, "glyph_exit"},
};

} // namespace wizard_win32::form1
