#pragma once
// Page 1: introduces the program and lets the user pick the folder to list.
// Going on creates the listing's table for that folder and shows page 2.

#include "engine/Dirlist.h"
#include "qt/page_frame.h"

#include "ui_Unit1.h"

#include <memory>

class TForm1 : public gui::PageFrame, public Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The listing being prepared: made here, completed and run by page 2,
    // read by page 3. Replaced each time this page goes on.
    std::unique_ptr<DirList> list;
    // The folder the program was started on, if any: the first showing of
    // the page starts with it chosen.
    QString startFolder;

    void FormShow();
    void BitBtn1Click();
    void eChange();
    void btSairClick();
    void btContinuarClick();
};

extern TForm1* Form1;
