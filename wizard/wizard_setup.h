#pragma once
// What the program does before its pages exist: the artwork, the fonts, the
// window icon and the application title. Tests start the pages the same way.

namespace platform::qt {
class Application;
}

namespace wizard {

void initializeApplication(platform::qt::Application& application);

} // namespace wizard
