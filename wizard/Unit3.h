#pragma once
// Page 3: reports the finished listing, its name and the folder of its top
// page, and offers to open the page, open the folder, or start again.

#include "qt/page_frame.h"

#include "ui_Unit3.h"

class TForm3 : public gui::PageFrame, public Ui::TForm3 {
    Q_OBJECT

public:
    explicit TForm3(QWidget* parent = nullptr);

    void FormShow();
    void FormClose();
    void btVisualizarClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void btSairClick();
};

extern TForm3* Form3;
