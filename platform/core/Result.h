// Result<T>: the value of an operation that can fail in an expected way (missing file, bad record,
// HTTP error), or the message that says why it failed. Callers must look at it.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace platform {

struct Error {
    std::string message; ///< what went wrong, written for the player or maintainer who reads it
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state(std::move(value)) {}
    Result(Error error) : state(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(state); }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<T>(state); }
    const T& value() const& { return std::get<T>(state); }
    T&& value() && { return std::get<T>(std::move(state)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    /// The failure's message; empty when the result holds a value.
    const std::string& error() const {
        static const std::string none;
        return ok() ? none : std::get<Error>(state).message;
    }

private:
    std::variant<T, Error> state;
};

/// The result of an operation that gives nothing back but can fail.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error e) : failure(std::move(e)) {}
    bool ok() const { return !failure.has_value(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const {
        static const std::string none;
        return failure ? failure->message : none;
    }

private:
    std::optional<Error> failure;
};

using Status = Result<void>;

} // namespace platform
