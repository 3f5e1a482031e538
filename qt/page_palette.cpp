/*
 * Builds a complete palette from constants by running setRoles once for each colour group. Active
 * and Inactive receive the same colours, so a page does not change its look when its window loses
 * the focus.
 */
#include "qt/page_palette.h"

#include <QColor>

namespace gui {
namespace {

const QColor kButtonFace(0xF0, 0xF0, 0xF0);
const QColor kGrayText(0x80, 0x80, 0x80);

// Fills one group. `disabled` changes only the three text roles and the highlight, which turn
// grey, and the edit background, which takes the button face. A disabled field thus shows 0x80
// grey on 0xF0 grey instead of black on white.
void setRoles(QPalette& palette, QPalette::ColorGroup group, bool disabled)
{
    const QColor text = disabled ? kGrayText : QColor(Qt::black);
    const auto set = [&](QPalette::ColorRole role, const QColor& colour) { palette.setColor(group, role, colour); };
    set(QPalette::Window, kButtonFace);
    set(QPalette::WindowText, text);
    set(QPalette::Base, disabled ? kButtonFace : QColor(Qt::white));
    set(QPalette::AlternateBase, QColor(0xF7, 0xF7, 0xF7));
    set(QPalette::Text, text);
    set(QPalette::PlaceholderText, kGrayText);
    set(QPalette::Button, kButtonFace);
    set(QPalette::ButtonText, text);
    set(QPalette::BrightText, Qt::white);
    set(QPalette::Light, Qt::white);
    set(QPalette::Midlight, QColor(0xE3, 0xE3, 0xE3));
    set(QPalette::Mid, QColor(0xA0, 0xA0, 0xA0));
    set(QPalette::Dark, QColor(0x69, 0x69, 0x69));
    set(QPalette::Shadow, QColor(0x40, 0x40, 0x40));
    set(QPalette::Highlight, disabled ? kGrayText : QColor(0x00, 0x78, 0xD7));
    set(QPalette::HighlightedText, Qt::white);
    set(QPalette::Link, QColor(0x00, 0x66, 0xCC));
    set(QPalette::LinkVisited, QColor(0x80, 0x00, 0x80));
    set(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
    set(QPalette::ToolTipText, Qt::black);
}

} // namespace

QPalette pagePalette()
{
    QPalette palette;
    setRoles(palette, QPalette::Active, false);
    setRoles(palette, QPalette::Inactive, false);
    setRoles(palette, QPalette::Disabled, true);
    return palette;
}

} // namespace gui
