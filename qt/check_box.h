#pragma once
// A check box without a caption whose box fills the control: the pages give it
// 13x13 pixels, and a style whose box is larger would otherwise be cut at its
// right and bottom borders.

#include <QCheckBox>

namespace gui {

class CheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit CheckBox(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;
};

} // namespace gui
