#pragma once
// "Mais opções...": a small window in the pages' style with a check box per
// option of the listing, in the options table's order. Ticking one ticks what
// it needs, clearing one clears what needs it. "&OK" keeps the choice,
// "&Cancelar" or the close box drops it.

#include "pages/listing_options.h"
#include "win32/page_frame.h"

#include <string>
#include <vector>

class TFormOpcoes : public win32::PageFrame {
public:
    TFormOpcoes();

    // Shows `chosen` over `owner`, waits for the user and, after "&OK", gives
    // the choice back in it. False when the choice was dropped.
    bool choose(listing_options::Chosen& chosen, win32::PageFrame& owner);

    win32::Label* Label1;
    std::vector<win32::CheckBox*> cOpcoes; // one per row of the table
    std::vector<win32::Label*> lOpcoes;
    win32::GlyphButton* btOK;
    win32::GlyphButton* btCancelar;

    void cOpcaoClick(std::size_t row);
    void btOKClick();
    void btCancelarClick();

private:
    std::vector<std::string> boxNames_;
    listing_options::OptionBoxes boxes_;
    bool confirmed_ = false;
};

extern TFormOpcoes* FormOpcoes;
