#pragma once
// Page 3: reports the finished listing, its name and the folder of its top
// page, and offers to open the page, open the folder, or start again.

#include "win32/page_frame.h"

class TForm3 : public win32::PageFrame {
public:
    TForm3();

    win32::Label* Label2;
    win32::Label* Label4;
    win32::Label* Label11;
    win32::Label* Label5;
    win32::Label* Label6;
    win32::Label* eNome;
    win32::Label* Label7;
    win32::Label* eLocal;
    win32::GlyphButton* btVisualizar;
    win32::GlyphButton* SpeedButton1;
    win32::GlyphButton* SpeedButton2;
    win32::GlyphButton* btSair;

    void FormShow();
    void FormClose();
    void btVisualizarClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void btSairClick();
};

extern TForm3* Form3;
