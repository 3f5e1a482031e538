/*
 * Paints a tool button in two passes: the style draws an empty panel, then glyph and caption go
 * over it as one centred pair. setGlyph stores the drawing as the button's ordinary icon, so
 * paintEvent works from icon(), text() and the tool button style as they stand at each paint and
 * keeps no layout between paints.
 */
#include "qt/glyph_button.h"

#include "qt/artwork.h"
#include "qt/label.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace gui {
namespace {
constexpr int kGlyphTextGap = 4;
}

GlyphButton::GlyphButton(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize(QSize(kGlyphSize, kGlyphSize));
}

void GlyphButton::setGlyph(const QString& resource)
{
    glyph_ = resource;
    setIcon(artworkIcon(resource, {kGlyphSize, kGlyphSize * 2}));
}

void GlyphButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);

    // The style draws the flat panel; glyph and caption are laid out here so
    // the pair sits centred whatever the button's width.
    QStyleOptionToolButton panel = option;
    // Emptied so that the style does not draw a second caption and icon under the ones placed
    // below.
    panel.text.clear();
    panel.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, panel);

    const bool sunken = option.state & QStyle::State_Sunken;
    const QPoint shift = sunken ? QPoint(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                                         style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this))
                                : QPoint();
    const QString caption = toolButtonStyle() == Qt::ToolButtonIconOnly ? QString() : text();
    const bool hasGlyph = !icon().isNull();
    const int glyphWidth = hasGlyph ? kGlyphSize : 0;
    // Measured without the accelerator marks, which take no room on screen: "&Open" counts as
    // "Open".
    const int textWidth = caption.isEmpty() ? 0 : fontMetrics().horizontalAdvance(Label::shownText(caption));
    const int gap = hasGlyph && textWidth > 0 ? kGlyphTextGap : 0;
    // A 100 pixel button with a 40 pixel caption gives (100 - (16 + 4 + 40)) / 2 = 20, so the
    // glyph starts at 20 and the caption at 40. Contents wider than the button make this negative
    // and overhang both sides.
    const int left = (width() - (glyphWidth + gap + textWidth)) / 2;

    if (hasGlyph) {
        const QIcon::Mode mode = (option.state & QStyle::State_MouseOver) ? QIcon::Active : QIcon::Normal;
        QPixmap glyphPixmap = icon().pixmap(QSize(kGlyphSize, kGlyphSize), devicePixelRatio(), mode);
        // QIcon would grey the glyph with the application's palette, which
        // follows the desktop's theme; the page's own palette keeps it fixed.
        if (!isEnabled())
            glyphPixmap = style()->generatedIconPixmap(QIcon::Disabled, glyphPixmap, &option);
        painter.drawPixmap(QPoint(left, (height() - kGlyphSize) / 2) + shift, glyphPixmap);
    }
    if (textWidth > 0) {
        const QRect textBox(left + glyphWidth + gap, 0, textWidth + 1, height());
        painter.drawItemText(textBox.translated(shift), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                             palette(), isEnabled(), caption, QPalette::ButtonText);
    }
}

} // namespace gui
