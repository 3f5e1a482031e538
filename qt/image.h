#pragma once
// A picture on a page: either a drawing from the artwork, rendered at the
// picture's size, or a bitmap file held byte for byte, as the icons are that
// every page folder receives a copy of.

#include "platform/picture.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

namespace gui {

class Image : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString source READ source WRITE setSource)

public:
    explicit Image(QWidget* parent = nullptr);

    // The artwork resource drawn, or empty.
    const QString& source() const { return source_; }
    void setSource(const QString& resource);

    // The bitmap held, as its file's bytes; shown when it can be decoded.
    const platform::Picture& picture() const { return picture_; }
    void setPicture(platform::Picture picture);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString source_;
    platform::Picture picture_;
    QPixmap pixmap_;
};

} // namespace gui
