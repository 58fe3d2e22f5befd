// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outcome of work that can fail for a reason the user is told about (an
// input that does not read, a file that cannot be read or replaced): a value,
// or an Error that says what went wrong. A broken precondition is not such a
// failure: it throws.

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace quorvale {

// What went wrong, and in which box of a form where one is at fault.
struct Error {
    std::string field;    // the box's caption ("Amount of Loan"); empty when no box is at fault
    std::string message;  // the whole sentence shown to the user
};

inline Error fieldError(std::string_view field, std::string message) {
    return Error{std::string(field), std::move(message)};
}

inline Error failure(std::string message) { return Error{{}, std::move(message)}; }

// A T, or the Error that kept it from being made. Reads as
//     auto amount = readAmount(text, rules);
//     if (!amount) return amount.error();
//     use(*amount);
// Asking a failure for its value (or a success for its error) throws
// std::bad_variant_access.
template <class T>
class [[nodiscard]] Result {
public:
    // From anything that converts to T: the value itself, or one alternative
    // when T is a variant.
    template <class U = T, class = std::enable_if_t<std::is_convertible_v<U&&, T> &&
                                                    !std::is_same_v<std::remove_cvref_t<U>, Error> &&
                                                    !std::is_same_v<std::remove_cvref_t<U>, Result>>>
    Result(U&& value) : state_(std::in_place_index<0>, std::forward<U>(value)) {}
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return std::get<0>(state_); }
    T& value() & { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

    const Error& error() const { return std::get<1>(state_); }

private:
    std::variant<T, Error> state_;
};

// Success with nothing to hand back, or the Error: `return {};` succeeds.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)) {}

    bool ok() const { return !error_; }
    explicit operator bool() const { return ok(); }

    // Throws std::bad_optional_access on success.
    const Error& error() const { return error_.value(); }

private:
    std::optional<Error> error_;
};

}  // namespace quorvale
