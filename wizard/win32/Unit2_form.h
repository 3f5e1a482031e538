#pragma once
// Page 2's form: its window and its elements, at 100%.

#include "wizard/win32/Unit2.h"
#include "wizard/win32/page_fonts.h"

#include "pages/page_texts.h"
#include "win32/page_form.h"

namespace wizard_win32::form2 {

namespace texts = page_texts::settings;
using win32::kDisabled;
using win32::Label;

inline constexpr win32::PageLook kPage{texts::kCaption, 337, 297, "background_grey"};

// A width of 0: as wide as the text.
inline constexpr win32::FormElement<TForm2> kElements[] = {
    {"Label1", &TForm2::Label1, {96, 9, 398, 25}, texts::kTitle, nullptr, kTitleFont, Label::kRight},
    {"Label3", &TForm2::Label3, kStepBox, texts::kStep, nullptr, kStepFont, Label::kCentreVertically, kSilver},
    {"Label10", &TForm2::Label10, {29, 51, 436, 51}, texts::kIntroduction, nullptr, kTextFont, Label::kWordWrap},
    {"Label4", &TForm2::Label4, {56, 112, 0, 0}, texts::kName, nullptr, kTextFont},
    {"Label9", &TForm2::Label9, {56, 161, 0, 0}, texts::kDestination, nullptr, kTextFont},
    {"Label8", &TForm2::Label8, {77, 215, 0, 0}, texts::kListFiles, nullptr, kTextFont},
    {"Label7", &TForm2::Label7, {77, 248, 0, 0}, texts::kSubFolders, nullptr, kTextFont},
    {"c21", &TForm2::c21, {76, 268, 0, 0}, texts::kDepthBefore, nullptr, kTextFont, kDisabled},
    {"c23", &TForm2::c23, {175, 268, 0, 0}, texts::kDepthAfter, nullptr, kTextFont, kDisabled},
    // How far a run has come; empty while none runs.
    {"eProgresso", &TForm2::eProgresso, {7, 314, 290, 16}, {}, nullptr, win32::kPageFont, Label::kPathEllipsis},
    // The options on, in the free space right of the check boxes; empty while none is.
    {"eOpcoes", &TForm2::eOpcoes, {320, 240, 120, 60}, {}, nullptr, win32::kPageFont,
     Label::kWordWrap | Label::kRight},
    // The windows, in tab order: eNome, cSub, c22, cArquivos, eDir.
    {"eNome", &TForm2::eNome, {56, 128, 385, 21}},
    {"cSub", &TForm2::cSub, {56, 249, 13, 13}},
    {"c22", &TForm2::c22, {132, 266, 41, 22}, {}, nullptr, win32::kPageFont, kDisabled},
    {"cArquivos", &TForm2::cArquivos, {56, 216, 13, 13}, {}, nullptr, win32::kPageFont, win32::kChecked},
    {"eDir", &TForm2::eDir, {56, 178, 351, 21}, {}, nullptr, win32::kPageFont, win32::kReadOnly},
    {"btSelecionar", &TForm2::btSelecionar, {413, 178, 27, 22}, {}, "glyph_folder"},
    {"btOpcoes", &TForm2::btOpcoes, {320, 211, 120, 24}, texts::kMoreOptions, "glyph_options"},
    {"btContinuar", &TForm2::btContinuar, kContinuarBox, page_texts::kContinuar, "glyph_continue",
     win32::kPageFont, kDisabled},
    {"btSair", &TForm2::btSair, kSairBox, page_texts::kSair, "glyph_exit"},
};

} // namespace wizard_win32::form2
