#pragma once
// The depth control: a spin box whose value only its arrows and the Up and Down
// keys change, one step at a time; nothing can be typed or pasted into it. A
// held arrow repeats after 400 ms, then every 100 ms. Its range is its page's
// to set.

#include "pages/page_rules.h"

#include <QSpinBox>

namespace gui {

class SpinEdit : public QSpinBox {
    Q_OBJECT

public:
    static constexpr int kRepeatDelayMs = page_rules::kRepeatDelayMs;
    static constexpr int kRepeatIntervalMs = page_rules::kRepeatIntervalMs;

    explicit SpinEdit(QWidget* parent = nullptr);

    void stepBy(int steps) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

} // namespace gui
