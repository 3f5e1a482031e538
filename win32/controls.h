#pragma once
// The pages' elements: labels and pictures painted by the page, and the child
// windows (edits, check boxes, the depth spin edit, flat glyph buttons). Each
// is placed by a box at 100% scale; the page scales it.

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

namespace win32 {

class PageFrame;

// A position and size in pixels at 100%; a width of 0 makes a label as wide
// as its text.
struct Box {
    int x;
    int y;
    int width;
    int height;
};

// A font by face name and character height in pixels at 100%.
struct Font {
    const wchar_t* face;
    int height;
    bool bold = false;
    bool italic = false;
};
inline constexpr Font kPageFont{L"MS Sans Serif", 11};
// The text colour of the system's scheme, where no colour of its own is given.
inline constexpr COLORREF kDefaultColour = 0xFF000000;

// A label's text, drawn transparently; "&" marks the next letter, as on any
// label, and text beyond the box is cut off.
class Label {
public:
    // kPathEllipsis: a path too long for the box loses its middle, so its
    // start and its last folder's name stay.
    enum Options : unsigned { kRight = 1, kWordWrap = 2, kCentreVertically = 4, kPathEllipsis = 8 };

    Label(PageFrame& page, Box box, const std::string& text, Font font, unsigned options, COLORREF colour);
    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    void setEnabled(bool enabled);
    bool enabled() const { return enabled_; }
    void draw(HDC target);

private:
    RECT area() const;

    PageFrame& page_;
    Box box_;
    std::string text_;
    Font font_;
    unsigned options_;
    COLORREF colour_;
    bool enabled_ = true;
};

// A picture from the artwork, its transparent parts showing the page.
class Image {
public:
    Image(PageFrame& page, Box box, const char* artwork) : page_(page), box_(box), artwork_(artwork) {}
    void draw(HDC target);

private:
    PageFrame& page_;
    Box box_;
    const char* artwork_;
};

// A child window of a page.
class Control {
public:
    Control(PageFrame& page, Box box) : page_(page), box_(box) {}
    virtual ~Control() = default;
    HWND window() const { return window_; }
    int id() const { return id_; }
    // The page member it is, as its page's form names it.
    std::string_view name() const { return name_; }
    void setName(std::string_view name) { name_ = name; }
    virtual void setEnabled(bool enabled);
    bool enabled() const;
    // Places the window for the page's present scale.
    virtual void layout();
    // A WM_COMMAND notification from the window.
    virtual void command(int) {}

protected:
    void createWindow(const wchar_t* windowClass, const std::wstring& text, DWORD style, DWORD extendedStyle, int id);
    // Tells the test hook the control's new state, once its handler has run.
    void changed(const std::string& state) const;

    PageFrame& page_;
    Box box_;
    HWND window_ = nullptr;
    int id_ = 0;
    std::string_view name_;
};

class Edit : public Control {
public:
    Edit(PageFrame& page, Box box, bool readOnly, int id);
    std::string text() const;
    // Raises the change event at once when the text changes.
    void setText(const std::string& text);
    void setOnChange(std::function<void()> handler) { onChange_ = std::move(handler); }
    void command(int code) override;

private:
    std::function<void()> onChange_;
};

// A check box without caption; its click event runs whenever its state
// changes, by the user or by setChecked.
class CheckBox : public Control {
public:
    CheckBox(PageFrame& page, Box box, bool checked, int id);
    bool checked() const;
    void setChecked(bool checked);
    void setOnClick(std::function<void()> handler) { onClick_ = std::move(handler); }
    void command(int code) override;

private:
    std::function<void()> onClick_;
};

// The depth box: a read-only edit with spin buttons (and the Up and Down
// keys) that step its whole-number value within the pages' depth range.
class SpinEdit : public Control {
public:
    SpinEdit(PageFrame& page, Box box, int id);
    // The value as the run reads it: from the text, 0 when it is not a number.
    int value() const;
    void setValue(int value);
    // The edit and its spin buttons together.
    void setEnabled(bool enabled) override;
    void layout() override;
    void command(int code) override;

private:
    HWND spin_ = nullptr;
};

// A flat button with a glyph and a caption; it never takes the focus, and is
// pressed with the mouse or its caption's underlined letter.
class GlyphButton : public Control {
public:
    static constexpr int kGlyphSize = 16;

    GlyphButton(PageFrame& page, Box box, const std::string& caption, const char* glyph, int id);
    void setOnClick(std::function<void()> handler) { onClick_ = std::move(handler); }
    // Presses the button as a click does (nothing when it is disabled).
    void click();
    wchar_t accelerator() const { return accelerator_; }

    static void registerClass(HINSTANCE module);

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Raised while the pointer is over it (or it is held down).
    void setHot(bool hot);
    void paint();

    std::wstring caption_;
    const char* glyph_;
    wchar_t accelerator_ = 0;
    bool hot_ = false;
    bool pressed_ = false;
    bool tracking_ = false;
    std::function<void()> onClick_;
};

} // namespace win32
