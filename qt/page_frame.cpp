#include "qt/page_frame.h"

#include "qt/application.h"
#include "qt/artwork.h"
#include "qt/handler.h"
#include "qt/page_palette.h"

#include <QCloseEvent>
#include <QFont>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>

namespace gui {

PageFrame::PageFrame(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The pages' default font; labels and edits inherit it unless they say.
    QFont pageFont(QStringLiteral("MS Sans Serif"));
    pageFont.setPixelSize(11);
    setFont(pageFont);
    // Children inherit every colour from here: the page looks the same under
    // any desktop theme.
    setPalette(pagePalette());
}

void PageFrame::setBackground(const QString& resource)
{
    picture_ = artworkPixmap(resource, QSize(kPictureWidth, kPictureHeight), devicePixelRatioF());
    update();
}

void PageFrame::fixClientSize()
{
    setFixedSize(size());
}

void PageFrame::setVisible(bool visible)
{
    if (visible && !placed_ && !isVisible()) {
        placed_ = true;
        if (const QScreen* where = screen()) {
            QRect centred(QPoint(), size());
            centred.moveCenter(where->availableGeometry().center());
            move(centred.topLeft());
        }
    }
    QWidget::setVisible(visible);
}

void PageFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.fillRect(QRect(0, 0, width(), kHeaderHeight), Qt::white);
    // The picture box ends at the window's bottom edge, so a shorter page cuts
    // off the picture's last rows.
    const QRect pictureBox(0, kHeaderHeight, kPictureWidth, height() - kHeaderHeight);
    if (!picture_.isNull()) {
        painter.save();
        painter.setClipRect(pictureBox);
        painter.drawPixmap(pictureBox.topLeft(), picture_);
        painter.restore();
    }
    painter.fillRect(QRect(0, kSeparatorTop, kPictureWidth, 1), Qt::black);
}

void PageFrame::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Restoring a minimized window is not a new visit of the page.
    if (!event->spontaneous() && showHandler_)
        runHandler(showHandler_);
}

void PageFrame::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (closeHandler_)
        runHandler(closeHandler_);
    Application* application = Application::instance();
    if (application != nullptr && application->mainForm() == this)
        application->terminate();
}

} // namespace gui
