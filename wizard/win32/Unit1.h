#pragma once
// Page 1: introduces the program and lets the user pick the folder to list.
// Going on creates the listing's table for that folder and shows page 2.

#include "engine/Dirlist.h"
#include "win32/page_frame.h"

#include <memory>
#include <string>

class TForm1 : public win32::PageFrame {
public:
    TForm1();

    // The listing being prepared: made here, completed and run by page 2,
    // read by page 3. Replaced each time this page goes on.
    std::unique_ptr<DirList> list;
    // The folder the program was started on, if any: the first showing of
    // the page starts with it chosen.
    std::string startFolder;

    win32::Label* Label1;
    win32::Label* Label2;
    win32::Image* Image2;
    win32::Label* Label4;
    win32::Label* Label7;
    win32::Label* Label5;
    win32::Label* Label3;
    win32::Edit* e;
    win32::GlyphButton* btSelecionar;
    win32::GlyphButton* btContinuar;
    win32::GlyphButton* btSair;

    void FormShow();
    void BitBtn1Click();
    void eChange();
    void btSairClick();
    void btContinuarClick();
};

extern TForm1* Form1;
