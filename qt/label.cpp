/*
 * Draws one text with Qt's own mnemonic and wrapping flags, and sizes the label to it on request.
 * Changes of text, auto-sizing, pixel size or font end in fitToText, which resizes only an
 * auto-sized label that does not wrap. A pixel size set here outlives inherited font changes,
 * because changeEvent puts it back.
 */
#include "qt/label.h"

#include <QEvent>
#include <QPainter>

namespace gui {

Label::Label(QWidget* parent) : QWidget(parent)
{
    // Drawn over the page's picture: nothing of its own behind the text, and
    // clicks go to the page as on any plain label.
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Label::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    setAccessibleName(shownText(text_));
    fitToText();
    update();
}

void Label::setAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    update();
}

void Label::setWordWrap(bool wrap)
{
    wordWrap_ = wrap;
    update();
}

void Label::setAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    fitToText();
}

void Label::setPixelSize(int pixels)
{
    // Stored before setFont, whose FontChange event reaches changeEvent and is checked against
    // this value.
    pixelSize_ = pixels;
    if (pixels > 0) {
        QFont sized = font();
        sized.setPixelSize(pixels);
        setFont(sized);
    }
    fitToText();
}

void Label::setColor(const QColor& color)
{
    color_ = color;
    update();
}

QString Label::shownText(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    // A mark is skipped and the character after it copied whatever it is: "&Next" gives "Next", "A
    // && B" gives "A & B", and a lone "&" at the end gives nothing.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            ++i;
            if (i == text.size())
                break;
        }
        shown.append(text.at(i));
    }
    return shown;
}

int Label::drawFlags() const
{
    int flags = static_cast<int>(alignment_) | Qt::TextShowMnemonic;
    if (wordWrap_)
        flags |= Qt::TextWordWrap;
    return flags;
}

QSize Label::sizeHint() const
{
    // Wrapped text is measured against the present width, so its hint changes as the label is
    // resized. Vertical alignment is masked out because the measuring box has no height to align
    // in.
    const QRect bounds = fontMetrics().boundingRect(QRect(0, 0, wordWrap_ ? width() : 0, 0),
                                                    drawFlags() & ~Qt::AlignVertical_Mask, text_);
    // An empty text still gets the height of one line.
    return {bounds.width(), std::max(bounds.height(), fontMetrics().height())};
}

void Label::fitToText()
{
    if (autoSize_ && !wordWrap_)
        resize(sizeHint());
}

void Label::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        // An inherited font change must not undo the label's own height.
        if (pixelSize_ > 0 && font().pixelSize() != pixelSize_) {
            // This setFont raises a second FontChange, which finds the sizes equal and so goes no
            // deeper.
            QFont sized = font();
            sized.setPixelSize(pixelSize_);
            setFont(sized);
        }
        fitToText();
    }
    QWidget::changeEvent(event);
}

void Label::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.setFont(font());
    const QRect box = rect();
    if (!isEnabled()) {
        // The engraved look of disabled text: a light copy one pixel down
        // and right, the grey text on top.
        painter.setPen(palette().color(QPalette::Active, QPalette::Light));
        painter.drawText(box.translated(1, 1), drawFlags(), text_);
        painter.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
        painter.drawText(box, drawFlags(), text_);
        return;
    }
    painter.setPen(color_.isValid() ? color_ : palette().color(QPalette::WindowText));
    painter.drawText(box, drawFlags(), text_);
}

} // namespace gui
