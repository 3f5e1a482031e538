#include "wizard/win32/remembered.h"

#include "pages/given_folder.h"
#include "win32/wide_text.h"

#include <windows.h>

#include <optional>
#include <vector>

namespace wizard_win32::remembered {
namespace {

constexpr wchar_t kKey[] = L"Software\\Ordivex";
constexpr wchar_t kOptionsKey[] = L"Software\\Ordivex\\options";
constexpr wchar_t kLastDestination[] = L"lastDestination";
// Longer than any path a folder dialog gives; anything longer is not ours.
constexpr DWORD kMostBytes = 32768 * sizeof(wchar_t);

// A string value as stored, or nothing when it is missing, not a plain
// string or too long.
std::optional<std::string> readText(const wchar_t* key, const wchar_t* name)
{
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) != ERROR_SUCCESS ||
        bytes > kMostBytes)
        return std::nullopt;
    std::vector<wchar_t> text(bytes / sizeof(wchar_t) + 1, L'\0');
    DWORD got = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ, nullptr, text.data(), &got) != ERROR_SUCCESS)
        return std::nullopt;
    return win32::narrow(text.data());
}

// A failure to remember is no reason to stop a listing: it is dropped.
void writeText(const wchar_t* key, const wchar_t* name, const std::string& value)
{
    const std::wstring text = win32::wide(value);
    RegSetKeyValueW(HKEY_CURRENT_USER, key, name, REG_SZ, text.c_str(),
                    static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

} // namespace

listing_options::Chosen options()
{
    listing_options::Chosen chosen;
    for (const listing_options::Row& row : listing_options::kRows) {
        const std::optional<std::string> text = readText(kOptionsKey, win32::wide(row.key).c_str());
        if (!text)
            continue;
        if (const std::optional<bool> on = listing_options::flagFromText(*text))
            chosen.set(row.option, *on);
    }
    return listing_options::completed(chosen);
}

void setOptions(listing_options::Chosen chosen)
{
    for (const listing_options::Row& row : listing_options::kRows)
        writeText(kOptionsKey, win32::wide(row.key).c_str(), std::string(listing_options::flagText(chosen.on(row.option))));
}

std::string lastDestination()
{
    const std::optional<std::string> text = readText(kKey, kLastDestination);
    return text ? given_folder::rememberedDestination(*text) : std::string();
}

void setLastDestination(const std::string& folder)
{
    writeText(kKey, kLastDestination, folder);
}

} // namespace wizard_win32::remembered
