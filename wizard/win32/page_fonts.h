/*
 * Holds the shared look as inline constants, so each page's form can use them in its own constant
 * table.
 */
#pragma once
// The fonts, colours and boxes the three pages share.

#include "win32/controls.h"

namespace wizard_win32 {

inline constexpr win32::Font kStepFont{L"Arial Black", 32, true, true};
inline constexpr win32::Font kTitleFont{L"Arial", 21, true};
inline constexpr win32::Font kTextFont{L"MS Sans Serif", 13};
inline constexpr win32::Font kBoldTextFont{L"MS Sans Serif", 13, true};
inline constexpr COLORREF kSilver = RGB(192, 192, 192);
inline constexpr COLORREF kGrey = RGB(128, 128, 128);
inline constexpr win32::Box kStepBox{7, 0, 51, 44};
// Ends at 304 + 95 = 399, exactly where kSairBox starts; move or widen them together.
inline constexpr win32::Box kContinuarBox{304, 310, 95, 24};
inline constexpr win32::Box kSairBox{399, 310, 95, 24};

} // namespace wizard_win32
