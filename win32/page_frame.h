#pragma once
// The frame every wizard page shares, on the Win32 API: a window of fixed
// client size with a single border, the system menu and a minimize box,
// owned by the application window; centred on the screen the first time it is
// shown and left where the user puts it afterwards. A white header band, the
// background picture below it and a one-pixel separator above the button row
// make its backdrop; labels and pictures are painted over it, transparent, and
// the edits, check boxes, spin edit and glyph buttons lie on top.
//
// Positions and sizes are given in pixels at 100% and scaled to the window's
// DPI, again whenever the window moves to a screen of another DPI.

#include "win32/controls.h"
#include "win32/page_form.h"

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace win32 {

class PageFrame {
public:
    static constexpr int kClientWidth = 501;
    static constexpr int kHeaderHeight = 40;
    static constexpr int kPictureWidth = 500;
    static constexpr int kSeparatorTop = 302;

    explicit PageFrame(const PageLook& look);
    // A smaller window of the same style for a page's dialog: the header band
    // and the separator above its button row, no picture, no minimize box.
    struct DialogFrame {
        int width;
        int height;
        int separatorTop;
    };
    PageFrame(std::string_view caption, DialogFrame frame);
    virtual ~PageFrame();
    PageFrame(const PageFrame&) = delete;
    PageFrame& operator=(const PageFrame&) = delete;

    static void registerClasses(HINSTANCE module);
    static PageFrame* fromWindow(HWND window);
    HWND window() const { return window_; }

    Label* addLabel(Box box, const std::string& text, Font font, unsigned options = 0,
                    COLORREF colour = kDefaultColour);
    Image* addImage(Box box, const char* artwork);
    Edit* addEdit(Box box, bool readOnly);
    CheckBox* addCheckBox(Box box, bool checked);
    SpinEdit* addSpinEdit(Box box);
    GlyphButton* addButton(Box box, const std::string& caption, const char* glyph);

    // One element of the page's form (see buildForm).
    void place(Label*& made, const ElementLook& look);
    void place(Image*& made, const ElementLook& look);
    void place(Edit*& made, const ElementLook& look);
    void place(CheckBox*& made, const ElementLook& look);
    void place(SpinEdit*& made, const ElementLook& look);
    void place(GlyphButton*& made, const ElementLook& look);

    void setShowHandler(std::function<void()> handler) { showHandler_ = std::move(handler); }
    void setCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }

    // Runs the show handler, then shows the window (centred the first time).
    void show();
    void hide();
    // As the close box does: the close handler runs; the main form's close
    // ends the program.
    void close();
    void setEnabled(bool enabled);
    bool visible() const;

    int dpi() const { return dpi_; }
    int scale(int pixels) const { return MulDiv(pixels, dpi_, 96); }
    RECT scaled(const Box& box) const;
    HFONT font(const Font& font);
    // The backdrop under a control, for controls that draw themselves over it.
    void drawBackdrop(HDC target, const RECT& area) const;
    void invalidate(const RECT& area);

    bool pressAccelerator(wchar_t letter);
    bool focusTakesCharacters() const;

protected:
    // The control ids handed out to child windows start here.
    static constexpr int kFirstControlId = 100;

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void paint();
    void layout();
    void rebuildBackdrop();
    void placeWindow(bool centre);
    SIZE windowSize() const;
    Control* controlById(int id) const;
    template <class Kind, class... Arguments>
    Kind* addControl(Arguments&&... arguments);

    void create(std::string_view caption);

    HWND window_ = nullptr;
    DWORD style_;
    int clientWidth_ = kClientWidth;
    int clientHeight_;
    int separatorTop_ = kSeparatorTop;
    int pictureHeight_;
    const char* background_;
    int dpi_ = 96;
    bool placed_ = false;
    bool activated_ = false;
    HWND lastFocus_ = nullptr;
    std::vector<std::unique_ptr<Label>> labels_;
    std::vector<std::unique_ptr<Image>> images_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::map<std::tuple<std::wstring, int, bool, bool>, HFONT> fonts_;
    HDC backdropDc_ = nullptr;
    HBITMAP backdrop_ = nullptr;
    HGDIOBJ backdropOld_ = nullptr;
    HBRUSH backdropBrush_ = nullptr;
    std::function<void()> showHandler_;
    std::function<void()> closeHandler_;
};

} // namespace win32
