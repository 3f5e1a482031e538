#pragma once
// Starting Qt for the program. Without a display to draw on, Qt's platform
// plugin cannot start and Qt aborts after several lines of its own; the
// wizard says instead, in one line on stderr, that it needs a graphical
// session, and ends with status 1.

#include <QApplication>

#include <memory>

namespace gui {

std::unique_ptr<QApplication> startQt(int& argc, char** argv);

} // namespace gui
