#pragma once
// Values of analytics properties: text, boolean, numbers of the widths the check tells
// apart, date-times, lists and dictionaries. A value of any other kind (a script handing
// a function, say) is kept as Other, so that the property check can refuse it.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace kestrin::runtime {

class TgaValue;
// A dictionary of properties in insertion order; keys may be empty (the check refuses them).
using TgaProperties = std::vector<std::pair<std::string, TgaValue>>;

class TgaValue {
 public:
  struct DateTime {
    int64_t unixMilliseconds = 0;
    friend bool operator==(const DateTime&, const DateTime&) = default;
  };
  struct Other {
    std::string typeName;
    friend bool operator==(const Other&, const Other&) = default;
  };
  using List = std::vector<TgaValue>;
  using Value = std::variant<std::monostate, std::string, bool, int32_t, int64_t, uint64_t, float, double, DateTime,
                             std::shared_ptr<List>, std::shared_ptr<TgaProperties>, Other>;

  TgaValue() = default;  // null
  TgaValue(std::nullptr_t) {}
  TgaValue(std::string v) : value_(std::move(v)) {}
  TgaValue(const char* v) : value_(std::string(v)) {}
  TgaValue(bool v) : value_(v) {}
  TgaValue(int32_t v) : value_(v) {}
  TgaValue(int64_t v) : value_(v) {}
  TgaValue(uint64_t v) : value_(v) {}
  TgaValue(float v) : value_(v) {}
  TgaValue(double v) : value_(v) {}
  TgaValue(DateTime v) : value_(v) {}
  TgaValue(List v) : value_(std::make_shared<List>(std::move(v))) {}
  TgaValue(TgaProperties v) : value_(std::make_shared<TgaProperties>(std::move(v))) {}
  TgaValue(Other v) : value_(std::move(v)) {}

  const Value& value() const { return value_; }
  bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }

  // Same kind and same content; lists and dictionaries element by element.
  friend bool operator==(const TgaValue& a, const TgaValue& b) {
    if (a.value_.index() != b.value_.index()) return false;
    return std::visit(
        [&b](const auto& x) {
          using V = std::decay_t<decltype(x)>;
          const V& y = std::get<V>(b.value_);
          if constexpr (std::is_same_v<V, std::shared_ptr<List>> || std::is_same_v<V, std::shared_ptr<TgaProperties>>)
            return *x == *y;
          else
            return x == y;
        },
        a.value_);
  }

 private:
  Value value_;
};

}  // namespace kestrin::runtime
