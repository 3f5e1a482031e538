#include "qt/spin_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QWheelEvent>

namespace gui {
namespace {

// The application's look with the spin edit's own repeat timing.
class RepeatTimingStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        switch (hint) {
        case SH_SpinBox_ClickAutoRepeatThreshold:
            return SpinEdit::kRepeatDelayMs;
        case SH_SpinBox_ClickAutoRepeatRate:
            return SpinEdit::kRepeatIntervalMs;
        default:
            return QProxyStyle::styleHint(hint, option, widget, returned);
        }
    }
};

// One style for every spin edit, owned by the application so it outlives them.
QStyle* repeatTimingStyle()
{
    static QPointer<QStyle> style;
    if (style.isNull()) {
        style = new RepeatTimingStyle();
        style->setParent(qApp);
    }
    return style.data();
}

} // namespace

SpinEdit::SpinEdit(QWidget* parent) : QSpinBox(parent)
{
    setStyle(repeatTimingStyle());
    setSingleStep(page_rules::kDepthStep);
    setValue(page_rules::kMinDepth);
    setAccelerated(false);
    // The editor shows the value but takes no characters; the box itself stays
    // writable so its arrows and keys still step.
    lineEdit()->setReadOnly(true);
}

void SpinEdit::stepBy(int steps)
{
    QSpinBox::stepBy(steps);
    // Nothing can be typed over the value, so it is not left selected as if
    // it could.
    lineEdit()->deselect();
}

void SpinEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        event->ignore();
        return;
    default:
        QSpinBox::keyPressEvent(event);
    }
}

void SpinEdit::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

} // namespace gui
