#pragma once
// The wizard's artwork, compiled into the program as bitmap resources at 100%,
// 150% and 200% (named NAME_100, NAME_150, NAME_200, the greyed halves of the
// glyphs NAME_DISABLED_...), with premultiplied alpha where they have
// transparent parts; and the program's icon.

#include <windows.h>

namespace win32 {

inline constexpr int kProgramIconId = 1;

HICON programIcon(HINSTANCE module, int size);

namespace artwork {

// Draws the named picture over `area`, from the resource whose scale fits
// best; its transparent parts leave the target as it was.
void draw(HDC target, const char* name, const RECT& area, bool disabled = false);

} // namespace artwork
} // namespace win32
