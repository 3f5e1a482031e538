/*
 * Loads the program's icon and paints its pictures from bitmap resources. draw() asks load() for
 * one scale after another and paints the first bitmap that covers the area, or else the last one
 * found. load() keeps its answers in a cache for the rest of the program, so the Application's
 * module must be set before the first draw.
 */
#include "win32/artwork.h"

#include "win32/application.h"

#include <cctype>
#include <map>
#include <string>

namespace win32 {

HICON programIcon(HINSTANCE module, int size)
{
    return static_cast<HICON>(
        LoadImageW(module, MAKEINTRESOURCEW(kProgramIconId), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

namespace artwork {
namespace {

constexpr int kScales[] = {100, 150, 200};

struct Loaded {
    HBITMAP bitmap = nullptr;
    BITMAP info{};
};

const Loaded& load(const char* name, bool disabled, int scale)
{
    static std::map<std::string, Loaded> cache;
    std::string key;
    for (const char* c = name; *c != '\0'; ++c)
        key.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(*c))));
    if (disabled)
        key += "_DISABLED";
    // For example "ok", disabled, at 150 gives "OK_DISABLED_150".
    key.push_back('_');
    key.append(std::to_string(scale));
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    Loaded loaded;
    loaded.bitmap = static_cast<HBITMAP>(
        LoadImageA(Application::instance().module(), key.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (loaded.bitmap != nullptr)
        GetObjectW(loaded.bitmap, sizeof(loaded.info), &loaded.info);
    // A failed load is kept too, with a null bitmap, and is not tried again. References into a
    // std::map survive later insertions, so draw() may hold one while it loads more.
    return cache.emplace(key, loaded).first->second;
}

} // namespace

void draw(HDC target, const char* name, const RECT& area, bool disabled)
{
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    const Loaded* chosen = nullptr;
    // Scales ascend, so shrinking is preferred to enlarging: with widths 20, 30 and 40, an area 28
    // wide takes 30.
    for (int scale : kScales) {
        const Loaded& candidate = load(name, disabled, scale);
        if (candidate.bitmap == nullptr)
            continue;
        chosen = &candidate;
        if (candidate.info.bmWidth >= width && candidate.info.bmHeight >= height)
            break;
    }
    if (chosen == nullptr)
        return;

    HDC source = CreateCompatibleDC(target);
    HGDIOBJ old = SelectObject(source, chosen->bitmap);
    const int sourceWidth = chosen->info.bmWidth;
    const int sourceHeight = chosen->info.bmHeight;
    if (chosen->info.bmBitsPixel == 32) {
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        GdiAlphaBlend(target, area.left, area.top, width, height, source, 0, 0, sourceWidth, sourceHeight, blend);
    } else if (sourceWidth == width && sourceHeight == height) {
        BitBlt(target, area.left, area.top, width, height, source, 0, 0, SRCCOPY);
    } else {
        const int oldMode = SetStretchBltMode(target, HALFTONE);
        // Windows asks for the brush origin to be set after choosing HALFTONE.
        SetBrushOrgEx(target, 0, 0, nullptr);
        StretchBlt(target, area.left, area.top, width, height, source, 0, 0, sourceWidth, sourceHeight, SRCCOPY);
        SetStretchBltMode(target, oldMode);
    }
    // The cached bitmap must be released, since it can be selected into only one DC at a time.
    SelectObject(source, old);
    DeleteDC(source);
}

} // namespace artwork
} // namespace win32
