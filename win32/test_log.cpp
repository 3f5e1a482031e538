#include "win32/test_log.h"

#include <windows.h>

#include <cstdio>
#include <mutex>
#include <string>

namespace win32 {
namespace {

const std::wstring& logPath()
{
    static const std::wstring path = [] {
        std::wstring value(32768, L'\0');
        const DWORD length = GetEnvironmentVariableW(L"ORDIVEX_TEST_LOG", value.data(),
                                                     static_cast<DWORD>(value.size()));
        value.resize(length < value.size() ? length : 0);
        return value;
    }();
    return path;
}

} // namespace

bool TestLog::active()
{
    return !logPath().empty();
}

void TestLog::write(std::initializer_list<std::string_view> fields)
{
    if (!active())
        return;
    std::string line;
    for (std::string_view field : fields) {
        if (!line.empty())
            line.push_back('\t');
        line.append(field);
    }
    line.push_back('\n');
    static std::mutex lock;
    const std::lock_guard<std::mutex> guard(lock);
    if (FILE* file = _wfopen(logPath().c_str(), L"ab")) {
        std::fwrite(line.data(), 1, line.size(), file);
        std::fclose(file);
    }
}

} // namespace win32
