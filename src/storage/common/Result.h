#pragma once
// Outcome of an operation that crosses a subsystem boundary: success, or a
// message in the interface language that the caller may show. No exception
// leaves a core library.

#include <string>
#include <utility>

namespace srw {

class Result {
public:
    Result() = default;
    static Result Ok() { return Result(); }
    static Result Fail(std::string message) { return Result(std::move(message)); }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& message() const { return message_; }

private:
    explicit Result(std::string message) : failed_(true), message_(std::move(message)) {}
    bool failed_ = false;
    std::string message_;
};

} // namespace srw
