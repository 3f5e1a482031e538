/*
 * Shows one pixmap at its natural place in the top left corner, filled either by rendering an
 * artwork resource or by decoding a bitmap's bytes. source_ tells the two apart: setPicture clears
 * it, so a resize renders artwork anew but leaves a decoded bitmap as it is.
 */
#include "qt/image.h"

#include "qt/artwork.h"

#include <QPainter>

#include <utility>

namespace gui {

Image::Image(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Image::setSource(const QString& resource)
{
    source_ = resource;
    pixmap_ = artworkPixmap(resource, size(), devicePixelRatioF());
    update();
}

void Image::setPicture(platform::Picture picture)
{
    picture_ = std::move(picture);
    source_.clear();
    const std::string& bytes = picture_.bytes();
    // Bytes that cannot be decoded leave the pixmap null, and paintEvent then draws nothing.
    pixmap_ = QPixmap();
    pixmap_.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<uint>(bytes.size()));
    update();
}

void Image::resizeEvent(QResizeEvent* event)
{
    if (!source_.isEmpty())
        pixmap_ = artworkPixmap(source_, size(), devicePixelRatioF());
    QWidget::resizeEvent(event);
}

void Image::paintEvent(QPaintEvent*)
{
    if (pixmap_.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, pixmap_);
}

} // namespace gui
