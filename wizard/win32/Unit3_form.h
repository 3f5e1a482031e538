/*
 * Lays out the result page as constant data, which the TForm3 constructor passes to
 * win32::buildForm. eNome and eLocal start empty and get their text in FormShow. Neighbouring
 * buttons are placed edge to edge by their numbers: btVisualizar starts at 36 and is 89 wide, so
 * SpeedButton1 starts at 125, and SpeedButton2 ends at 280 + 119 = 399, where kSairBox begins.
 */
#pragma once
// Page 3's form: its window and its elements, at 100%.

#include "wizard/win32/Unit3.h"
#include "wizard/win32/page_fonts.h"

#include "pages/page_texts.h"
#include "win32/page_form.h"

namespace wizard_win32::form3 {

namespace texts = page_texts::result;
using win32::Label;

// Same size values and background as page 2's kPage; change both together to keep the pages alike.
inline constexpr win32::PageLook kPage{texts::kCaption, 337, 297, "background_grey"};

// A width of 0: as wide as the text.
inline constexpr win32::FormElement<TForm3> kElements[] = {
    {"Label2", &TForm3::Label2, {95, 9, 398, 25}, texts::kTitle, nullptr, kTitleFont, Label::kRight},
    {"Label4", &TForm3::Label4, kStepBox, texts::kStep, nullptr, kStepFont, Label::kCentreVertically, kSilver},
    {"Label11", &TForm3::Label11, {37, 63, 116, 25}, texts::kDone, nullptr, kTitleFont},
    {"Label5", &TForm3::Label5, {37, 99, 436, 70}, texts::kExplanation, nullptr, kTextFont, Label::kWordWrap},
    {"Label6", &TForm3::Label6, {37, 176, 0, 0}, texts::kName, nullptr, kBoldTextFont},
    {"eNome", &TForm3::eNome, {37, 192, 436, 16}, {}, nullptr, win32::kPageFont},
    {"Label7", &TForm3::Label7, {37, 216, 0, 0}, texts::kLocation, nullptr, kBoldTextFont},
    {"eLocal", &TForm3::eLocal, {37, 233, 436, 16}, {}, nullptr, win32::kPageFont},
    {"btVisualizar", &TForm3::btVisualizar, {36, 262, 89, 24}, texts::kVisualizar, "glyph_view"},
    {"SpeedButton1", &TForm3::SpeedButton1, {125, 262, 104, 24}, texts::kExplorar, "glyph_explore"},
    {"SpeedButton2", &TForm3::SpeedButton2, {280, 310, 119, 24}, texts::kNovaListagem, "glyph_new"},
    {"btSair", &TForm3::btSair, kSairBox, page_texts::kSair, "glyph_exit"},
};

} // namespace wizard_win32::form3
