#pragma once
// Page 2: the listing's name, its destination, the two options and those
// behind "Mais opções..."; runs the generator and shows page 3. Holds what
// every page folder gets a copy of: the style sheet lines and the two icons.

#include "pages/listing_options.h"
#include "platform/picture.h"
#include "platform/string_list.h"
#include "win32/page_frame.h"

#include <string>
#include <vector>

class TForm2 : public win32::PageFrame {
public:
    TForm2();

    win32::Label* Label1;
    win32::Label* Label3;
    win32::Label* Label10;
    win32::Label* Label4;
    win32::Edit* eNome;
    win32::Label* Label9;
    win32::Edit* eDir;
    win32::GlyphButton* btSelecionar;
    win32::CheckBox* cArquivos;
    win32::Label* Label8;
    win32::CheckBox* cSub;
    win32::Label* Label7;
    win32::Label* c21;
    win32::SpinEdit* c22;
    win32::Label* c23;
    win32::Label* eProgresso;
    win32::GlyphButton* btOpcoes;
    win32::Label* eOpcoes;
    win32::GlyphButton* btContinuar;
    win32::GlyphButton* btSair;
    std::vector<std::string> css;
    platform::Picture ImgDir;
    platform::Picture ImgArq;
    // The options chosen behind "Mais opções...", remembered between runs.
    listing_options::Chosen opcoes;

    void FormShow();
    void FormClose();
    void eDirChange();
    void cSubClick();
    void btSelecionarClick();
    void btOpcoesClick();
    void btContinuarClick();
    void btSairClick();

private:
    void showOptions();
};

extern TForm2* Form2;
