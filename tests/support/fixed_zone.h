#pragma once
// Local time in a zone the test names, for as long as this lives (POSIX):
// TZ set and read again, then given back as it was.

#include <cstdlib>
#include <ctime>
#include <string>

namespace test_support {

class FixedZone {
public:
    explicit FixedZone(const char* zone)
    {
        if (const char* before = std::getenv("TZ"))
            saved_ = before, hadZone_ = true;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~FixedZone()
    {
        if (hadZone_)
            ::setenv("TZ", saved_.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    FixedZone(const FixedZone&) = delete;
    FixedZone& operator=(const FixedZone&) = delete;

private:
    std::string saved_;
    bool hadZone_ = false;
};

} // namespace test_support
