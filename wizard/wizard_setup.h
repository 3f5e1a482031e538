#pragma once
// What the program does before its pages exist: the fonts, the window icon and
// the application title. Tests start the pages the same way.

namespace gui {
class Application;
}

namespace wizard {

void initializeApplication(gui::Application& application);

} // namespace wizard
