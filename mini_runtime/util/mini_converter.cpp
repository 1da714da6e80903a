#include "mini_runtime/util/mini_converter.h"

#include <atomic>
#include <bit>
#include <optional>
#include <vector>

#include "engine/core/utf8.h"
#include "engine/io/files.h"
#include "engine/lua/lua.h"
#include "mini_runtime/core/mini_kestrin_exception.h"
#include "runtime/core/crypto/byte_helper.h"
#include "runtime/core/crypto/byte_view.h"
#include "runtime/core/crypto/converter.h"

namespace kestrin::mini {
namespace {

using runtime::AsBytes;
using runtime::AsWritableBytes;
using runtime::Converter;
using runtime::ToByteString;

std::atomic<float> g_screenDpi{0.0f};

float CheckedDpi() {
  float dpi = g_screenDpi.load(std::memory_order_relaxed);
  if (!(dpi > 0.0f)) throw MiniKestrinException("必须先设置屏幕每英寸点数ScreenDpi。");
  return dpi;
}

template <class T>
std::string NewBytes(T value) {
  return ToByteString(Converter::GetBytes(value));
}

template <class T>
void WriteInto(T value, std::string& buffer, int startIndex) {
  AsMiniErrors([&] { Converter::GetBytes(value, AsWritableBytes(buffer), startIndex); });
}

// ---- re-encoding of text files ----------------------------------------------------

using engine::AppendUtf8;

uint32_t Unit(std::string_view bytes, size_t at, int width, bool bigEndian) {
  uint32_t unit = 0;
  for (int k = 0; k < width; ++k) {
    uint32_t byte = static_cast<uint8_t>(bytes[at + (bigEndian ? k : width - 1 - k)]);
    unit = (unit << 8) | byte;
  }
  return unit;
}

// UTF-16 or UTF-32 code units to UTF-8; an unpaired surrogate or a cut-off last unit
// becomes U+FFFD.
std::string FromUnits(std::string_view bytes, int width, bool bigEndian) {
  std::string out;
  size_t i = 0;
  while (i + width <= bytes.size()) {
    uint32_t unit = Unit(bytes, i, width, bigEndian);
    i += width;
    if (width == 2 && unit >= 0xD800 && unit <= 0xDBFF && i + 2 <= bytes.size()) {
      uint32_t low = Unit(bytes, i, 2, bigEndian);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        i += 2;
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      }
    }
    AppendUtf8(out, unit);
  }
  if (i < bytes.size()) AppendUtf8(out, 0xFFFD);
  return out;
}

// The text without its byte-order mark as UTF-8, or nothing when it has no mark.
std::optional<std::string> WithoutMark(std::string_view bytes) {
  auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  using namespace std::string_view_literals;
  if (starts("\xEF\xBB\xBF"sv)) return Converter::GetString(AsBytes(bytes.substr(3)));
  if (starts("\xFF\xFE\0\0"sv)) return FromUnits(bytes.substr(4), 4, false);
  if (starts("\0\0\xFE\xFF"sv)) return FromUnits(bytes.substr(4), 4, true);
  if (starts("\xFF\xFE"sv)) return FromUnits(bytes.substr(2), 2, false);
  if (starts("\xFE\xFF"sv)) return FromUnits(bytes.substr(2), 2, true);
  return std::nullopt;
}

bool MatchesWildcard(std::string_view name, std::string_view pattern) {
  size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++n, ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++, starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1, n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

bool MiniConverter::IsLittleEndian() { return Converter::IsLittleEndian(); }

float MiniConverter::ScreenDpi() { return g_screenDpi.load(std::memory_order_relaxed); }
void MiniConverter::SetScreenDpi(float value) { g_screenDpi.store(value, std::memory_order_relaxed); }

float MiniConverter::GetCentimetersFromPixels(float pixels) {
  float dpi = CheckedDpi();
  return pixels * InchesToCentimeters / dpi;
}
float MiniConverter::GetPixelsFromCentimeters(float centimeters) {
  float dpi = CheckedDpi();
  return centimeters * CentimetersToInches * dpi;
}
float MiniConverter::GetInchesFromPixels(float pixels) { return pixels / CheckedDpi(); }
float MiniConverter::GetPixelsFromInches(float inches) { return CheckedDpi() * inches; }

std::string MiniConverter::GetBytesByBoolean(bool value) { return NewBytes(value); }
std::string MiniConverter::GetBytesByChar(char16_t value) { return NewBytes(value); }
std::string MiniConverter::GetBytesByShort(int16_t value) { return NewBytes(value); }
std::string MiniConverter::GetBytesByUShort(uint16_t value) { return NewBytes(value); }
std::string MiniConverter::GetBytesByInt(int32_t value) { return NewBytes(value); }
std::string MiniConverter::GetBytesByUInt(uint32_t value) { return NewBytes(value); }
std::string MiniConverter::GetBytesByLong(int64_t value) { return NewBytes(value); }
std::string MiniConverter::GetBytesByULong(uint64_t value) { return NewBytes(value); }
std::string MiniConverter::GetBytesByFloat(float value) { return NewBytes(value); }
std::string MiniConverter::GetBytesByDouble(double value) { return NewBytes(value); }

void MiniConverter::GetBytesByBoolean(bool value, std::string& buffer, int startIndex) {
  WriteInto(value, buffer, startIndex);
}
void MiniConverter::GetBytesByChar(char16_t value, std::string& buffer, int startIndex) {
  WriteInto(value, buffer, startIndex);
}
void MiniConverter::GetBytesByShort(int16_t value, std::string& buffer, int startIndex) {
  WriteInto(value, buffer, startIndex);
}
void MiniConverter::GetBytesByUShort(uint16_t value, std::string& buffer, int startIndex) {
  WriteInto(value, buffer, startIndex);
}
void MiniConverter::GetBytesByInt(int32_t value, std::string& buffer, int startIndex) {
  WriteInto(value, buffer, startIndex);
}
void MiniConverter::GetBytesByUInt(uint32_t value, std::string& buffer, int startIndex) {
  WriteInto(value, buffer, startIndex);
}
void MiniConverter::GetBytesByLong(int64_t value, std::string& buffer, int startIndex) {
  WriteInto(value, buffer, startIndex);
}
void MiniConverter::GetBytesByULong(uint64_t value, std::string& buffer, int startIndex) {
  WriteInto(value, buffer, startIndex);
}
void MiniConverter::GetBytesByFloat(float value, std::string& buffer, int startIndex) {
  WriteInto(value, buffer, startIndex);
}
void MiniConverter::GetBytesByDouble(double value, std::string& buffer, int startIndex) {
  WriteInto(value, buffer, startIndex);
}

bool MiniConverter::GetBoolean(std::string_view value, int startIndex) {
  return Converter::GetBoolean(AsBytes(value), startIndex);
}
char16_t MiniConverter::GetChar(std::string_view value, int startIndex) {
  return Converter::GetChar(AsBytes(value), startIndex);
}
int16_t MiniConverter::GetInt16(std::string_view value, int startIndex) {
  return Converter::GetInt16(AsBytes(value), startIndex);
}
uint16_t MiniConverter::GetUInt16(std::string_view value, int startIndex) {
  return Converter::GetUInt16(AsBytes(value), startIndex);
}
int32_t MiniConverter::GetInt32(std::string_view value, int startIndex) {
  return Converter::GetInt32(AsBytes(value), startIndex);
}
uint32_t MiniConverter::GetUInt32(std::string_view value, int startIndex) {
  return Converter::GetUInt32(AsBytes(value), startIndex);
}
int64_t MiniConverter::GetInt64(std::string_view value, int startIndex) {
  return Converter::GetInt64(AsBytes(value), startIndex);
}
uint64_t MiniConverter::GetUInt64(std::string_view value, int startIndex) {
  return Converter::GetUInt64(AsBytes(value), startIndex);
}
float MiniConverter::GetSingle(std::string_view value, int startIndex) {
  return Converter::GetSingle(AsBytes(value), startIndex);
}
double MiniConverter::GetDouble(std::string_view value, int startIndex) {
  return Converter::GetDouble(AsBytes(value), startIndex);
}

std::string MiniConverter::GetString(std::string_view value) { return Converter::GetString(AsBytes(value)); }
std::string MiniConverter::GetString(std::string_view value, int startIndex, int length) {
  return Converter::GetString(AsBytes(value), startIndex, length);
}

std::string MiniConverter::ToHex(uint8_t b) { return runtime::ByteHelper::ToHex(b); }
std::string MiniConverter::ToHex(std::string_view bytes) { return runtime::ByteHelper::ToHex(AsBytes(bytes)); }
std::string MiniConverter::ToHex(std::string_view bytes, std::string_view format) {
  return runtime::ByteHelper::ToHex(AsBytes(bytes), format);
}
std::string MiniConverter::ToHex(std::string_view bytes, int offset, int count) {
  return runtime::ByteHelper::ToHex(AsBytes(bytes), offset, count);
}

void MiniConverter::ToNoBOMUTF8(const std::filesystem::path& dirName, std::string_view suffixInfos) {
  // Listed first: the rewrites place temporary files beside their originals.
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dirName))
    if (entry.is_regular_file() && MatchesWildcard(entry.path().filename().string(), suffixInfos))
      files.push_back(entry.path());
  for (const std::filesystem::path& file : files) {
    std::optional<std::string> bytes = engine::files::ReadFile(file);
    if (!bytes) throw std::filesystem::filesystem_error("ToNoBOMUTF8 cannot read the file", file, std::error_code());
    std::optional<std::string> text = WithoutMark(*bytes);
    std::string error;
    if (text && !engine::files::WriteFileAtomic(file, *text, &error))
      throw std::filesystem::filesystem_error("ToNoBOMUTF8 cannot write the file: " + error, file, std::error_code());
  }
}

namespace {

// `V` is the Lua-side value (a 64-bit unsigned value crosses as the signed integer of the
// same bits).
template <class T, class V = T>
void BindType(engine::lua::Class<MiniConverter>& binding, const std::string& writer, const std::string& reader,
              std::string (*make)(T), void (*write)(T, std::string&, int), T (*read)(std::string_view, int)) {
  binding.StaticMethod(writer, [make](V value) { return make(std::bit_cast<T>(value)); }).Params({"value"});
  binding
      .StaticMethod(writer,
                    [write](V value, std::optional<std::string> buffer, std::optional<int> startIndex) {
                      if (!buffer) throw MiniKestrinException("Buffer 无效。");
                      write(std::bit_cast<T>(value), *buffer, startIndex.value_or(0));
                      return std::move(*buffer);
                    })
      .Params({"value", "buffer", "startIndex:bytes"});
  binding
      .StaticMethod(reader,
                    [read](const std::string& bytes, std::optional<int> startIndex) {
                      return std::bit_cast<V>(read(bytes, startIndex.value_or(0)));
                    })
      .Params({"bytes", "startIndex:bytes"});
}

}  // namespace

void MiniConverter::BindLua(engine::lua::State& lua) {
  using C = MiniConverter;
  engine::lua::Class<MiniConverter> binding(lua, "Kestrin.MiniRuntime.MiniConverter");
  binding.Constant("InchesToCentimeters", InchesToCentimeters)
      .Constant("CentimetersToInches", CentimetersToInches)
      .StaticProperty("IsLittleEndian", [] { return IsLittleEndian(); })
      .StaticProperty(
          "ScreenDpi", [] { return ScreenDpi(); }, [](float value) { SetScreenDpi(value); });
  BindType<bool>(binding, "GetBytesByBoolean", "GetBoolean", &C::GetBytesByBoolean, &C::GetBytesByBoolean,
                 &C::GetBoolean);
  BindType<char16_t>(binding, "GetBytesByChar", "GetChar", &C::GetBytesByChar, &C::GetBytesByChar, &C::GetChar);
  BindType<int16_t>(binding, "GetBytesByShort", "GetInt16", &C::GetBytesByShort, &C::GetBytesByShort, &C::GetInt16);
  BindType<uint16_t>(binding, "GetBytesByUShort", "GetUInt16", &C::GetBytesByUShort, &C::GetBytesByUShort,
                     &C::GetUInt16);
  BindType<int32_t>(binding, "GetBytesByInt", "GetInt32", &C::GetBytesByInt, &C::GetBytesByInt, &C::GetInt32);
  BindType<uint32_t>(binding, "GetBytesByUInt", "GetUInt32", &C::GetBytesByUInt, &C::GetBytesByUInt, &C::GetUInt32);
  BindType<int64_t>(binding, "GetBytesByLong", "GetInt64", &C::GetBytesByLong, &C::GetBytesByLong, &C::GetInt64);
  BindType<uint64_t, int64_t>(binding, "GetBytesByULong", "GetUInt64", &C::GetBytesByULong, &C::GetBytesByULong,
                              &C::GetUInt64);
  BindType<float>(binding, "GetBytesByFloat", "GetSingle", &C::GetBytesByFloat, &C::GetBytesByFloat, &C::GetSingle);
  BindType<double>(binding, "GetBytesByDouble", "GetDouble", &C::GetBytesByDouble, &C::GetBytesByDouble, &C::GetDouble);
  binding.StaticMethod("GetBytesByString", [](const std::string& value) { return value; })
      .Params({"value"})
      .StaticMethod("GetString",
                    [](std::optional<std::string> value) {
                      if (!value) throw MiniKestrinException("Value 无效。");
                      return GetString(*value);
                    })
      .Params({"value"})
      .StaticMethod("GetString",
                    [](std::optional<std::string> value, int startIndex, int length) {
                      if (!value) throw MiniKestrinException("Value 无效。");
                      return GetString(*value, startIndex, length);
                    })
      .Params({"value", "startIndex:bytes", "length:bytes"})
      .StaticMethod("ToHex", [](const std::string& bytes) { return ToHex(bytes); })
      .Params({"bytes"})
      .StaticMethod("ToHex", [](const std::string& bytes, const std::string& format) { return ToHex(bytes, format); })
      .Params({"bytes", "format"})
      .StaticMethod("ToHex",
                    [](const std::string& bytes, int offset, int count) { return ToHex(bytes, offset, count); })
      .Params({"bytes", "offset:bytes", "count:bytes"})
      .StaticMethod("ToHexByte", [](int b) { return ToHex(static_cast<uint8_t>(b)); })
      .Params({"byte"})
      .StaticMethod("ToNoBOMUTF8", [](const std::string& dirName,
                                      const std::string& suffixInfos) { ToNoBOMUTF8(dirName, suffixInfos); })
      .Params({"dirName", "suffixInfos"})
      .StaticMethod("GetCentimetersFromPixels", &GetCentimetersFromPixels)
      .Params({"pixels:px"})
      .StaticMethod("GetPixelsFromCentimeters", &GetPixelsFromCentimeters)
      .Params({"centimeters:cm"})
      .StaticMethod("GetInchesFromPixels", &GetInchesFromPixels)
      .Params({"pixels:px"})
      .StaticMethod("GetPixelsFromInches", &GetPixelsFromInches)
      .Params({"inches:in"});
}

}  // namespace kestrin::mini
