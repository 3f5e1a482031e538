#pragma once
// "Mais opções...": a small window in the pages' style with a check box per
// option of the listing, in the options table's order. Ticking one ticks what
// it needs, clearing one clears what needs it. "&OK" keeps the choice,
// "&Cancelar" or closing the window drops it.

#include "pages/listing_options.h"

#include <QDialog>

#include <vector>

namespace gui {
class CheckBox;
class GlyphButton;
class Label;
} // namespace gui

class TFormOpcoes : public QDialog {
    Q_OBJECT

public:
    explicit TFormOpcoes(QWidget* owner = nullptr);

    // Shows `chosen`, waits for the user and, after "&OK", gives the choice
    // back in it. False when the choice was dropped.
    static bool choose(listing_options::Chosen& chosen, QWidget* owner);

    gui::Label* Label1;
    std::vector<gui::CheckBox*> cOpcoes; // one per row of the table
    std::vector<gui::Label*> lOpcoes;
    gui::GlyphButton* btOK;
    gui::GlyphButton* btCancelar;

    void cOpcaoClick(std::size_t row);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    listing_options::OptionBoxes boxes_;
};
