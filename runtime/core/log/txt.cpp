#include "runtime/core/log/txt.h"

#include <cstdio>

#include "runtime/core/kestrin_exception.h"

namespace kestrin::runtime {
namespace {

std::string Shortest(double value, int digits) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*G", digits, value);
  return buffer;
}

std::string Apply(const FormatArg& arg, std::string_view spec) {
  if (spec.empty()) return Txt::ToText(arg);
  throw FormatError("unsupported format specifier '" + std::string(spec) + "'");
}

}  // namespace

std::string Txt::ToText(const FormatArg& arg) {
  const FormatArg::Value& v = arg.value();
  if (std::holds_alternative<std::monostate>(v)) return "";
  if (auto* b = std::get_if<bool>(&v)) return *b ? "True" : "False";
  if (auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
  if (auto* u = std::get_if<uint64_t>(&v)) return std::to_string(*u);
  if (auto* f = std::get_if<float>(&v)) return Shortest(*f, 7);
  if (auto* d = std::get_if<double>(&v)) return Shortest(*d, 15);
  return std::get<std::string>(v);
}

std::string Txt::Format(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 16);
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c == '}') {
      if (i + 1 < format.size() && format[i + 1] == '}') {
        out += '}';
        ++i;
        continue;
      }
      throw FormatError("Input string was not in a correct format.");
    }
    if (c != '{') {
      out += c;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    size_t close = format.find('}', i);
    if (close == std::string_view::npos) throw FormatError("Input string was not in a correct format.");
    std::string_view item = format.substr(i + 1, close - i - 1);
    size_t colon = item.find(':');
    std::string_view head = item.substr(0, colon);
    std::string_view spec = colon == std::string_view::npos ? std::string_view{} : item.substr(colon + 1);
    size_t comma = head.find(',');
    std::string_view indexText = head.substr(0, comma);
    if (indexText.empty()) throw FormatError("Input string was not in a correct format.");
    size_t index = 0;
    for (char d : indexText) {
      if (d < '0' || d > '9') throw FormatError("Input string was not in a correct format.");
      index = index * 10 + static_cast<size_t>(d - '0');
    }
    if (index >= args.size())
      throw FormatError("Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
    std::string text = Apply(args[index], spec);
    if (comma != std::string_view::npos) {
      int width = std::stoi(std::string(head.substr(comma + 1)));
      size_t pad = static_cast<size_t>(width < 0 ? -width : width);
      if (text.size() < pad) {
        if (width < 0) text.append(pad - text.size(), ' ');
        else text.insert(0, pad - text.size(), ' ');
      }
    }
    out += text;
    i = close;
  }
  return out;
}

std::string Txt::Format(const char* format, const FormatArg& arg0) {
  if (!format) throw KestrinException("格式无效。");
  const FormatArg args[] = {arg0};
  return Format(std::string_view(format), std::span<const FormatArg>(args));
}

std::string Txt::Format(const char* format, const FormatArg& arg0, const FormatArg& arg1) {
  if (!format) throw KestrinException("格式无效。");
  const FormatArg args[] = {arg0, arg1};
  return Format(std::string_view(format), std::span<const FormatArg>(args));
}

std::string Txt::Format(const char* format, const FormatArg& arg0, const FormatArg& arg1, const FormatArg& arg2) {
  if (!format) throw KestrinException("格式无效。");
  const FormatArg args[] = {arg0, arg1, arg2};
  return Format(std::string_view(format), std::span<const FormatArg>(args));
}

std::string Txt::Format(const char* format, const std::vector<FormatArg>* args) {
  if (!format) throw KestrinException("格式无效。");
  if (!args) throw KestrinException("参数无效。");
  return Format(std::string_view(format), std::span<const FormatArg>(*args));
}

}  // namespace kestrin::runtime
