/*
 * Renders SVG resources into pixmaps, and builds icons from several such renders. A drawing that
 * cannot be loaded gives a null pixmap, which artworkIcon() leaves out, so its icon may end up
 * empty.
 */
#include "qt/artwork.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace gui {

QPixmap artworkPixmap(const QString& resource, QSize size, qreal pixelRatio)
{
    if (pixelRatio <= 0)
        pixelRatio = qApp != nullptr ? qApp->devicePixelRatio() : 1.0;
    QSvgRenderer renderer(resource);
    if (!renderer.isValid() || size.isEmpty())
        return {};
    // Rounded up to whole device pixels: 22 logical pixels at a ratio of 1.25 are 27.5, so 28.
    QPixmap pixmap(QSize(static_cast<int>(std::ceil(size.width() * pixelRatio)),
                         static_cast<int>(std::ceil(size.height() * pixelRatio))));
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixmap.size())));
    }
    // Set after painting, so that the painter above works in device pixels and the drawing fills
    // the pixmap.
    pixmap.setDevicePixelRatio(pixelRatio);
    return pixmap;
}

QIcon artworkIcon(const QString& resource, std::initializer_list<int> sizes)
{
    QIcon icon;
    for (int side : sizes) {
        const QPixmap pixmap = artworkPixmap(resource, QSize(side, side), 1.0);
        if (!pixmap.isNull())
            icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace gui
