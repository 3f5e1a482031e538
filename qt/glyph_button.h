#pragma once
// A flat button with a 16x16 glyph beside its caption, both centred: no frame
// until the pointer is over it, never the keyboard focus, pressed with the mouse
// or the Alt+letter its caption marks with "&". A disabled button shows its
// glyph greyed.

#include <QString>
#include <QToolButton>

namespace gui {

class GlyphButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QString glyph READ glyph WRITE setGlyph)

public:
    static constexpr int kGlyphSize = 16;

    explicit GlyphButton(QWidget* parent = nullptr);

    // The glyph's resource name (an SVG drawing).
    const QString& glyph() const { return glyph_; }
    void setGlyph(const QString& resource);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString glyph_;
};

} // namespace gui
