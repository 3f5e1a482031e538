#pragma once
// The pages name the fonts of another desktop ("MS Sans Serif", "Arial",
// "Arial Black"); these map them to families Debian installs, metric-compatible
// where there is one, so the tabled pixel heights and box sizes still fit.

namespace gui {

void installFontSubstitutes();

} // namespace gui
