#pragma once
// The error types the engine and the wizard raise. Every error carries a
// ready-to-show message; the wizard's exception display shows it as it is.
// Where the system gave a reason ("Permission denied"), it travels beside the
// message, for front ends that show it.

#include <exception>
#include <string>
#include <utility>

namespace platform {

class Exception : public std::exception {
public:
    explicit Exception(std::string message, std::string reason = {})
        : message_(std::move(message)), reason_(std::move(reason))
    {
    }
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& message() const noexcept { return message_; }
    // The system's reason, or empty.
    const std::string& reason() const noexcept { return reason_; }

private:
    std::string message_;
    std::string reason_;
};

// A file could not be created: "Cannot create file <path as built>".
class EFCreateError : public Exception {
public:
    explicit EFCreateError(const std::string& path, std::string reason = {})
        : Exception("Cannot create file " + path, std::move(reason))
    {
    }
};

// A file could not be written whole (a full disk): "Cannot write file <path>".
class EFWriteError : public Exception {
public:
    explicit EFWriteError(const std::string& path, std::string reason = {})
        : Exception("Cannot write file " + path, std::move(reason))
    {
    }
};

// The silent kind: the exception display shows nothing for it. The system
// itself never raises it; it is the class library's way for a handler to stop
// without a word, and the display keeps its rule for it.
class EAbort : public Exception {
public:
    EAbort() : Exception(std::string()) {}
};

} // namespace platform
