/*
 * Builds the options window from the table in listing_options and runs it as a modal dialog.
 * choose loads the boxes, waits, and copies the choice back only if btOKClick set confirmed_.
 * Clicks go to boxes_, which reads and sets the check boxes through two functions given at
 * construction.
 */
#include "wizard/win32/options_dialog.h"

#include "wizard/win32/page_fonts.h"

#include "pages/page_texts.h"
#include "win32/application.h"
#include "win32/test_log.h"

using namespace wizard_win32;

TFormOpcoes* FormOpcoes = nullptr;

namespace {

// Named apart from the page frame's own sizes, which a page's members see first.
constexpr int kDialogWidth = 320;
constexpr int kFirstRow = 56;
constexpr int kRowHeight = 24;
// The height follows the number of options: five rows, for example, would give 56 + 5 * 24 + 6 =
// 182, and a dialog height of 217.
constexpr int kDialogSeparator = kFirstRow + static_cast<int>(listing_options::kOptionCount) * kRowHeight + 6;
constexpr int kDialogHeight = kDialogSeparator + 1 + 34;

} // namespace

// The two functions index cOpcoes when called, so they must not be called before the loop below
// has filled it.
TFormOpcoes::TFormOpcoes()
    : PageFrame(page_texts::options::kCaption, DialogFrame{kDialogWidth, kDialogHeight, kDialogSeparator}),
      boxes_([this](std::size_t row) { return cOpcoes[row]->checked(); },
             [this](std::size_t row, bool on) { cOpcoes[row]->setChecked(on); })
{
    namespace texts = page_texts::options;
    Label1 = addLabel({10, 9, kDialogWidth - 20, 25}, std::string(texts::kTitle), kTitleFont, win32::Label::kRight);
    // Named as their rows, so the test hook tells of their changes.
    boxNames_.reserve(listing_options::kRows.size());
    for (std::size_t row = 0; row < listing_options::kRows.size(); ++row) {
        const int y = kFirstRow + static_cast<int>(row) * kRowHeight;
        lOpcoes.push_back(addLabel({45, y, 0, 0}, std::string(listing_options::kRows[row].caption), kTextFont));
        win32::CheckBox* box = addCheckBox({24, y + 1, 13, 13}, false);
        // Thanks to the reserve above, adding names never moves the earlier strings.
        box->setName(boxNames_.emplace_back("cOpcao" + std::to_string(row)));
        box->setOnClick([this, row] { cOpcaoClick(row); });
        cOpcoes.push_back(box);
    }
    // The buttons sit side by side at 124 and 219; the second ends at 314, 6 short of the right
    // edge.
    btOK = addButton({kDialogWidth - 6 - 2 * 95, kDialogSeparator + 8, 95, 24}, std::string(texts::kOK), "glyph_continue");
    btCancelar = addButton({kDialogWidth - 6 - 95, kDialogSeparator + 8, 95, 24}, std::string(texts::kCancelar), "glyph_exit");
    btOK->setOnClick([this] { btOKClick(); });
    btCancelar->setOnClick([this] { btCancelarClick(); });
}

bool TFormOpcoes::choose(listing_options::Chosen& chosen, win32::PageFrame& owner)
{
    boxes_.show(chosen);
    // Cleared for each showing, or an earlier OK would confirm a later cancel.
    confirmed_ = false;
    win32::Application::instance().runModal(*this, owner);
    if (confirmed_)
        chosen = boxes_.chosen();
    win32::TestLog::write({"options", confirmed_ ? "ok" : "cancel", listing_options::summaryLine(chosen)});
    return confirmed_;
}

void TFormOpcoes::cOpcaoClick(std::size_t row)
{
    boxes_.clicked(row);
}

void TFormOpcoes::btOKClick()
{
    confirmed_ = true;
    hide();
}

void TFormOpcoes::btCancelarClick()
{
    hide();
}
