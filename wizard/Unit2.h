#pragma once
// Page 2: the listing's name, its destination, the two options and those
// behind "Mais opções..."; runs the generator and shows page 3. Holds what every page folder gets a copy of:
// the style sheet lines and the two icons.

#include "engine/Dirlist.h"
#include "engine/shelf.h"
#include "pages/listing_options.h"
#include "qt/page_frame.h"
#include "platform/string_list.h"


#include "ui_Unit2.h"

#include <string>
#include <vector>

class TForm2 : public gui::PageFrame, public Ui::TForm2 {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);

    void FormShow();
    void FormClose();
    void eDirChange();
    void cSubClick();
    void btSelecionarClick();
    void btOpcoesClick();
    void btContinuarClick();
    void btSairClick();

    // The options chosen behind "Mais opções...", remembered between runs.
    listing_options::Chosen opcoes;

private:
    void showOptions();
    std::vector<std::string> cssLines() const;
    // Runs the generator on a worker thread while the page waits, its
    // progress shown in the bottom row.
    // The listings the shelf left out of its search, if it was rebuilt.
    std::vector<shelf::Refusal> generateListing(DirList& list);
};

extern TForm2* Form2;
