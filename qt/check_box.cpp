#include "qt/check_box.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace gui {

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent)
{
}

QSize CheckBox::sizeHint() const
{
    return size();
}

void CheckBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style draws its box into whatever rectangle it is given.
    option.rect = rect();
    // The box shows the keyboard focus itself (the state carries it); there
    // is no caption to frame.
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, option);
}

bool CheckBox::hitButton(const QPoint& position) const
{
    return rect().contains(position);
}

} // namespace gui
