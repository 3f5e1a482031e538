#pragma once
// The frame every wizard page shares: a fixed-size window with a minimize box
// but no maximize, centred the first time it is shown and left where the user
// puts it afterwards; a white header band, the background picture below it and
// a one-pixel separator above the button row. The page's own controls come from
// its form description and lie on top.
//
// The page's show and close handlers run through runHandler, as every other
// event handler does. Closing the application's main form ends the program.

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <functional>

namespace gui {

class PageFrame : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeaderHeight = 40;
    static constexpr int kPictureWidth = 500;
    static constexpr int kPictureHeight = 300;
    static constexpr int kSeparatorTop = 302;

    explicit PageFrame(QWidget* parent = nullptr);

    // The background drawing's resource name.
    void setBackground(const QString& resource);
    // Holds the client area at its present size (call once the page is built).
    void fixClientSize();

    void setShowHandler(std::function<void()> handler) { showHandler_ = std::move(handler); }
    void setCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }

    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPixmap picture_;
    bool placed_ = false;
    std::function<void()> showHandler_;
    std::function<void()> closeHandler_;
};

} // namespace gui
