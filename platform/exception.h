#pragma once
// The error types the engine and the wizard raise. Every error carries a
// ready-to-show message; the wizard's exception display shows it as it is.

#include <exception>
#include <string>
#include <utility>

namespace platform {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& message() const noexcept { return message_; }

private:
    std::string message_;
};

// A file could not be created: "Cannot create file <path as built>".
class EFCreateError : public Exception {
public:
    explicit EFCreateError(const std::string& path) : Exception("Cannot create file " + path) {}
};

// The silent kind: the exception display shows nothing for it.
class EAbort : public Exception {
public:
    EAbort() : Exception(std::string()) {}
};

} // namespace platform
