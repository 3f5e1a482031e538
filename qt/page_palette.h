#pragma once
// The pages' colours, fixed whatever the desktop's theme: a dark theme must not
// turn the captions light over the pages' white header and light artwork. The
// folder dialog and the message box are separate windows and keep the desktop's
// own colours.

#include <QPalette>

namespace gui {

// Black text on the button face, white edit fields, grey disabled text; every
// role of every colour group is set, so nothing falls back to the theme.
QPalette pagePalette();

} // namespace gui
