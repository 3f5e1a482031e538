#pragma once
// While one of these lives, the calling thread's C library speaks UTF-8, so a
// library that converts names to "the current locale" (archives' headers)
// hands them over as UTF-8 whatever locale the process runs in. Only this
// thread is affected.

namespace platform {

class Utf8Names {
public:
    Utf8Names();
    ~Utf8Names();
    Utf8Names(const Utf8Names&) = delete;
    Utf8Names& operator=(const Utf8Names&) = delete;

private:
    void* saved_ = nullptr;
};

} // namespace platform
