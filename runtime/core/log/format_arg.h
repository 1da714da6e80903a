#pragma once
// One argument of a composite format: the value kinds a script or the framework passes
// (null, boolean, integer, floating point, text), and the error of a format that cannot
// be applied to its arguments.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace kestrin::runtime {

class FormatArg {
 public:
  using Value = std::variant<std::monostate, bool, int64_t, uint64_t, float, double, std::string>;

  FormatArg() = default;  // null: formats as ""
  FormatArg(std::nullptr_t) {}
  FormatArg(bool value) : value_(value) {}
  template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>) FormatArg(T value)
      : value_(Widen(value)), bits_(static_cast<int>(sizeof(T) * 8)) {}
  template <class T>
  requires std::is_enum_v<T> FormatArg(T value) : FormatArg(static_cast<std::underlying_type_t<T>>(value)) {}
  FormatArg(float value) : value_(value) {}
  FormatArg(double value) : value_(value) {}
  FormatArg(std::string value) : value_(std::move(value)) {}
  FormatArg(std::string_view value) : value_(std::string(value)) {}
  FormatArg(const char* value) {
    if (value) value_ = std::string(value);
  }

  const Value& value() const { return value_; }
  bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
  // Width of an integer argument in bits (32 for int), for hexadecimal of negatives.
  int bits() const { return bits_; }

 private:
  template <class T>
  static Value Widen(T value) {
    if constexpr (std::is_signed_v<T>)
      return static_cast<int64_t>(value);
    else
      return static_cast<uint64_t>(value);
  }

  Value value_;
  int bits_ = 64;
};

// A format text that cannot be applied: an unmatched brace, an index past the arguments,
// an unsupported format part, or a number format given a value it does not take.
class FormatError : public std::runtime_error {
 public:
  explicit FormatError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace kestrin::runtime
