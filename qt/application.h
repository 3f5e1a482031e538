#pragma once
// The application object: its title, the forms created at start (the first one
// is the main form, whose closing ends the program), the message loop and the
// request to terminate. One exists at a time; pages reach it through instance().

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QApplication;
class QWidget;

namespace gui {

class Application {
public:
    // Starts Qt for the program; without a display it says so in one line
    // and ends the program with status 1 (qt_start.h).
    Application(int& argc, char** argv);
    // Uses the QApplication that already runs (tests).
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* instance();
    // The title the exception display and other boxes carry.
    static QString title();

    // Fonts, the window icon and the desktop name; before any form exists.
    void initialize();
    void setTitle(const QString& title);

    // Creates a form and keeps it until the application ends; the first form
    // created is the main form.
    template <class Form>
    void createForm(Form*& reference)
    {
        auto* form = new Form();
        reference = form;
        adopt(form, [&reference] { reference = nullptr; });
    }
    QWidget* mainForm() const;

    // Shows the main form and runs the message loop until terminate().
    void run();
    void terminate();
    bool terminateRequested() const { return terminateRequested_; }

private:
    void adopt(QWidget* form, std::function<void()> clearReference);

    std::unique_ptr<QApplication> ownedQt_;
    struct OwnedForm {
        QWidget* form;
        std::function<void()> clearReference;
    };
    std::vector<OwnedForm> forms_;
    bool terminateRequested_ = false;
};

} // namespace gui
