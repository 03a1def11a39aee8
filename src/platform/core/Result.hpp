// What an operation that can fail hands back: its value, or the reason it failed as one plain
// message, worded for the log line or the error the caller shows. It cannot be ignored
// ([[nodiscard]]); reading the value of a failure is a programmer error (asserted).
//   Result<Bytes> read(...);  ...  if (!got) return Failure{"cannot read: " + got.error()};
// Result<void> is the same for operations that give nothing back but success.
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace brenvale {

// The reason an operation failed; converts to a failed Result of any type.
struct Failure {
  std::string message;
};

template <class T>
class [[nodiscard]] Result {
 public:
  // Anything that converts to T is a value ("text" for a Result<std::string>). Result itself is
  // excluded by the constraint, which clang-tidy does not read, so copies and moves are not hidden.
  // NOLINTBEGIN(bugprone-forwarding-reference-overload)
  template <class U = T>
  requires std::is_convertible_v<U, T> &&(!std::is_same_v<std::remove_cvref_t<U>, Failure>)&&(
      !std::is_same_v<std::remove_cvref_t<U>, Result>)Result(U&& value)
      : state_(std::in_place_index<0>, std::forward<U>(value)) {}
  // NOLINTEND(bugprone-forwarding-reference-overload)
  Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(checked()); }
  const T& value() const& { return std::get<0>(checked()); }
  T&& value() && { return std::get<0>(std::move(checked())); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  // The value, or fallback when it failed.
  template <class U>
  T value_or(U&& fallback) const& {
    return ok() ? std::get<0>(state_) : static_cast<T>(std::forward<U>(fallback));
  }
  template <class U>
  T value_or(U&& fallback) && {
    return ok() ? std::get<0>(std::move(state_)) : static_cast<T>(std::forward<U>(fallback));
  }

  // Why it failed; empty when it did not.
  const std::string& error() const {
    static const std::string none;
    return ok() ? none : std::get<1>(state_).message;
  }

 private:
  std::variant<T, Failure>& checked() {
    assert(ok() && "the value of a failed Result was read");
    return state_;
  }
  const std::variant<T, Failure>& checked() const {
    assert(ok() && "the value of a failed Result was read");
    return state_;
  }

  std::variant<T, Failure> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : error_(std::move(failure.message)) {}

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }

  // Why it failed; empty when it did not.
  const std::string& error() const {
    static const std::string none;
    return error_ ? *error_ : none;
  }

 private:
  std::optional<std::string> error_;
};

}  // namespace brenvale
