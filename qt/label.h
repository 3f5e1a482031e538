#pragma once
// A transparent text label drawn over the page background. An "&" marks the
// next character as an accelerator (underlined, the "&" itself not shown) and
// "&&" shows one "&". Text that does not fit is cut off at the label's edge;
// a word-wrapped label breaks its lines at its width. An auto-sized label takes
// the width and height of its one line of text.

#include <QColor>
#include <QString>
#include <QWidget>

namespace gui {

class Label : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(bool wordWrap READ wordWrap WRITE setWordWrap)
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)
    Q_PROPERTY(int pixelSize READ pixelSize WRITE setPixelSize)
    Q_PROPERTY(QColor color READ color WRITE setColor)

public:
    explicit Label(QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool wrap);
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize);
    // The font's character height in pixels; 0 keeps the inherited size.
    int pixelSize() const { return pixelSize_; }
    void setPixelSize(int pixels);
    // The text colour; an invalid colour uses the palette's.
    QColor color() const { return color_; }
    void setColor(const QColor& color);

    // The characters as shown: accelerator marks removed, "&&" as "&".
    static QString shownText(const QString& text);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int drawFlags() const;
    void fitToText();

    QString text_;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap_ = false;
    bool autoSize_ = false;
    int pixelSize_ = 0;
    QColor color_;
};

} // namespace gui
