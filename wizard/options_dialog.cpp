/*
 * Builds and runs the options window from the options table. choose() loads the caller's options
 * into the check boxes, waits, and copies them back only on acceptance. Each box's toggled signal
 * goes by row number through cOpcaoClick to boxes_, which reads and sets the boxes through two
 * callbacks. The position in cOpcoes must therefore stay equal to the row in the table.
 */
#include "wizard/options_dialog.h"

#include "qt/check_box.h"
#include "qt/glyph_button.h"
#include "qt/handler.h"
#include "qt/label.h"
#include "qt/page_palette.h"
#include "qt/page_text.h"
#include "pages/page_texts.h"

#include <QPainter>

namespace {

constexpr int kWidth = 320;
constexpr int kHeaderHeight = 40;
constexpr int kFirstRow = 56;
constexpr int kRowHeight = 24;
constexpr int kButtonRowHeight = 34;

int separatorTop()
{
    // The line lies 6 pixels below the last row's space: with 10 rows, 56 + 10 * 24 + 6 = 302.
    return kFirstRow + static_cast<int>(listing_options::kRows.size()) * kRowHeight + 6;
}

} // namespace

// boxes_ gets its callbacks before any box exists; they look up cOpcoes only when called, so they
// must not run until the loop below has filled it.
TFormOpcoes::TFormOpcoes(QWidget* owner)
    : QDialog(owner), boxes_([this](std::size_t row) { return cOpcoes[row]->isChecked(); },
                             [this](std::size_t row, bool on) { cOpcoes[row]->setChecked(on); })
{
    namespace texts = page_texts::options;
    using gui::pageText;
    setWindowTitle(pageText(texts::kCaption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    QFont pageFont(QStringLiteral("MS Sans Serif"));
    pageFont.setPixelSize(11);
    setFont(pageFont);
    setPalette(gui::pagePalette());

    const auto textLabel = [this](const QRect& box, const QString& text, int pixels) {
        auto* label = new gui::Label(this);
        label->setGeometry(box);
        label->setFont(QFont(QStringLiteral("MS Sans Serif")));
        label->setPixelSize(pixels);
        label->setText(text);
        return label;
    };
    Label1 = textLabel({10, 9, kWidth - 20, 25}, pageText(texts::kTitle), 21);
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setBold(true);
    Label1->setFont(titleFont);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignTop);

    for (std::size_t row = 0; row < listing_options::kRows.size(); ++row) {
        const int y = kFirstRow + static_cast<int>(row) * kRowHeight;
        auto* box = new gui::CheckBox(this);
        box->setGeometry(24, y + 1, 13, 13);
        box->setObjectName(QStringLiteral("cOpcao%1").arg(row));
        cOpcoes.push_back(box);
        gui::Label* label = textLabel({45, y, kWidth - 60, 16},
                                      pageText(listing_options::kRows[row].caption), 13);
        lOpcoes.push_back(label);
        // row is captured by value, because the loop variable is gone by the time a box is
        // toggled.
        connect(box, &QCheckBox::toggled, this, [this, row] { gui::runHandler([this, row] { cOpcaoClick(row); }); });
    }

    const int buttonTop = separatorTop() + 8;
    btOK = new gui::GlyphButton(this);
    // Counted from the right edge: 320 - 6 - 95 - 95 = 124, so this button ends at 219, where
    // btCancelar begins.
    btOK->setGeometry(kWidth - 6 - 95 - 95, buttonTop, 95, 24);
    btOK->setText(pageText(texts::kOK));
    btOK->setGlyph(QStringLiteral(":/artwork/glyph_continue.svg"));
    btCancelar = new gui::GlyphButton(this);
    btCancelar->setGeometry(kWidth - 6 - 95, buttonTop, 95, 24);
    btCancelar->setText(pageText(texts::kCancelar));
    btCancelar->setGlyph(QStringLiteral(":/artwork/glyph_exit.svg"));
    connect(btOK, &QToolButton::clicked, this, &QDialog::accept);
    connect(btCancelar, &QToolButton::clicked, this, &QDialog::reject);

    setFixedSize(kWidth, separatorTop() + 1 + kButtonRowHeight);
}

bool TFormOpcoes::choose(listing_options::Chosen& chosen, QWidget* owner)
{
    TFormOpcoes dialog(owner);
    dialog.boxes_.show(chosen);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    chosen = dialog.boxes_.chosen();
    return true;
}

void TFormOpcoes::cOpcaoClick(std::size_t row)
{
    // Also reached when boxes_ sets a box by code, since toggled reports those changes too.
    boxes_.clicked(row);
}

void TFormOpcoes::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The background goes first, as it would cover the header and the separator line.
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.fillRect(QRect(0, 0, width(), kHeaderHeight), Qt::white);
    painter.fillRect(QRect(0, separatorTop(), width(), 1), Qt::black);
}
