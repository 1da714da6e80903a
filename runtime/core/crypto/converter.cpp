/*
 * Converts numbers and text to and from bytes, and lengths between pixels, inches and centimetres.
 * The numeric overloads are thin fronts for three templates, ToBytes, WriteAt and ReadAt, which
 * copy the value's memory in the machine's own byte order. Text goes out as its raw bytes, but
 * comes back through AppendUtf8, which repairs ill-formed input. The length conversions share one
 * atomic screen density that must be set before they are used. BindLua registers it all for
 * scripts, with BindType giving each numeric type its two writers and one reader.
 */
#include "runtime/core/crypto/converter.h"

#include <atomic>
#include <bit>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "engine/lua/lua.h"
#include "runtime/core/crypto/byte_view.h"
#include "runtime/core/kestrin_exception.h"

namespace kestrin::runtime {
namespace {

// Zero stands for "not set yet". Relaxed access is enough, as no other data is published along
// with this value.
std::atomic<float> g_screenDpi{0.0f};

// The writers of the 1- and 2-byte types have their own wording.
template <class T>
const char* StartIndexMessage() {
  // A bool is written as uint8_t and so gets the first wording too.
  return sizeof(T) <= 2 ? "startIndex 无效。" : "Start index 无效。";
}

template <class T>
std::vector<uint8_t> ToBytes(T value) {
  std::vector<uint8_t> bytes(sizeof(T));
  // Keeps the native order: on a little-endian machine the 16-bit value 0x0102 gives the bytes 02
  // 01. Data meant for other machines depends on this.
  std::memcpy(bytes.data(), &value, sizeof(T));
  return bytes;
}

template <class T>
void WriteAt(T value, std::span<uint8_t> buffer, int startIndex) {
  // The test comes before the copy, so a refused write leaves the buffer untouched. In a 6-byte
  // buffer a 4-byte value fits at index 2 but not at 3.
  if (startIndex < 0 || static_cast<size_t>(startIndex) + sizeof(T) > buffer.size())
    throw KestrinException(StartIndexMessage<T>());
  // memcpy allows any alignment, so startIndex need not be a multiple of the value's size.
  std::memcpy(buffer.data() + startIndex, &value, sizeof(T));
}

template <class T>
T ReadAt(std::span<const uint8_t> bytes, int startIndex) {
  // This has to come first: it ensures that the subtraction in the next test cannot wrap below
  // zero. An empty array fails here at any index. Readers throw std::out_of_range, while writers
  // throw KestrinException.
  if (startIndex < 0 || static_cast<size_t>(startIndex) >= bytes.size())
    throw std::out_of_range("startIndex is outside the array");
  if (bytes.size() - static_cast<size_t>(startIndex) < sizeof(T))
    throw std::out_of_range("the array is too short for the value at startIndex");
  T value;
  std::memcpy(&value, bytes.data() + startIndex, sizeof(T));
  return value;
}

float CheckedDpi() {
  float dpi = g_screenDpi.load(std::memory_order_relaxed);
  // Written as a negation so that NaN is refused along with zero and negative values.
  if (!(dpi > 0.0f)) throw KestrinException("必须先设置屏幕每英寸点数ScreenDpi。");
  // Returning the value that was tested lets callers calculate with it, even if another thread
  // sets a new density meanwhile.
  return dpi;
}

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// Appends `bytes` as well-formed UTF-8: each maximal ill-formed subpart (Unicode 3.9,
// the practice of the common decoders) becomes one U+FFFD.
void AppendUtf8(std::string& out, std::span<const uint8_t> bytes) {
  // A first estimate only: one bad byte turns into three, so damaged input can outgrow it.
  out.reserve(out.size() + bytes.size());
  size_t i = 0;
  const size_t n = bytes.size();
  while (i < n) {
    uint8_t lead = bytes[i];
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    // Stays 0 for bytes that cannot start a sequence: 0x80 to 0xC1 and 0xF5 to 0xFF. The narrowed
    // ranges below also shut out overlong forms, such as E0 followed by 80.
    int trailing = 0;
    uint8_t low = 0x80, high = 0xBF;  // the allowed range of the first continuation byte
    if (lead >= 0xC2 && lead <= 0xDF)
      trailing = 1;
    else if (lead == 0xE0)
      trailing = 2, low = 0xA0;
    else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF)
      trailing = 2;
    else if (lead == 0xED)
      trailing = 2, high = 0x9F;  // no surrogates
    else if (lead == 0xF0)
      trailing = 3, low = 0x90;
    else if (lead >= 0xF1 && lead <= 0xF3)
      trailing = 3;
    else if (lead == 0xF4)
      trailing = 3, high = 0x8F;  // nothing past U+10FFFF
    size_t end = i + 1;
    int seen = 0;
    // The byte that breaks a sequence is not consumed and is looked at again as a lead. E2 82 41
    // therefore gives one U+FFFD and then "A", while the surrogate ED A0 80 gives three U+FFFD.
    while (seen < trailing && end < n && bytes[end] >= low && bytes[end] <= high) {
      ++end;
      ++seen;
      // Only the first continuation byte has a special range; the later ones use the full one.
      low = 0x80, high = 0xBF;
    }
    // `trailing > 0` is needed because an invalid lead has seen == trailing == 0 and would
    // otherwise be copied through.
    if (trailing > 0 && seen == trailing)
      out.append(reinterpret_cast<const char*>(bytes.data() + i), end - i);
    else
      out.append(kReplacement);
    // `end` is at least i + 1, so the loop advances on any input.
    i = end;
  }
}

}  // namespace

std::vector<uint8_t> Converter::GetBytes(bool value) { return {static_cast<uint8_t>(value ? 1 : 0)}; }
std::vector<uint8_t> Converter::GetBytes(char16_t value) { return ToBytes(value); }
std::vector<uint8_t> Converter::GetBytes(int16_t value) { return ToBytes(value); }
std::vector<uint8_t> Converter::GetBytes(uint16_t value) { return ToBytes(value); }
std::vector<uint8_t> Converter::GetBytes(int32_t value) { return ToBytes(value); }
std::vector<uint8_t> Converter::GetBytes(uint32_t value) { return ToBytes(value); }
std::vector<uint8_t> Converter::GetBytes(int64_t value) { return ToBytes(value); }
std::vector<uint8_t> Converter::GetBytes(uint64_t value) { return ToBytes(value); }
std::vector<uint8_t> Converter::GetBytes(float value) { return ToBytes(value); }
std::vector<uint8_t> Converter::GetBytes(double value) { return ToBytes(value); }

void Converter::GetBytes(bool value, std::span<uint8_t> buffer, int startIndex) {
  // Converted to uint8_t first, so the buffer receives exactly one byte, 0 or 1.
  WriteAt(static_cast<uint8_t>(value ? 1 : 0), buffer, startIndex);
}
void Converter::GetBytes(char16_t value, std::span<uint8_t> buffer, int startIndex) {
  WriteAt(value, buffer, startIndex);
}
void Converter::GetBytes(int16_t value, std::span<uint8_t> buffer, int startIndex) {
  WriteAt(value, buffer, startIndex);
}
void Converter::GetBytes(uint16_t value, std::span<uint8_t> buffer, int startIndex) {
  WriteAt(value, buffer, startIndex);
}
void Converter::GetBytes(int32_t value, std::span<uint8_t> buffer, int startIndex) {
  WriteAt(value, buffer, startIndex);
}
void Converter::GetBytes(uint32_t value, std::span<uint8_t> buffer, int startIndex) {
  WriteAt(value, buffer, startIndex);
}
void Converter::GetBytes(int64_t value, std::span<uint8_t> buffer, int startIndex) {
  WriteAt(value, buffer, startIndex);
}
void Converter::GetBytes(uint64_t value, std::span<uint8_t> buffer, int startIndex) {
  WriteAt(value, buffer, startIndex);
}
void Converter::GetBytes(float value, std::span<uint8_t> buffer, int startIndex) { WriteAt(value, buffer, startIndex); }
void Converter::GetBytes(double value, std::span<uint8_t> buffer, int startIndex) {
  WriteAt(value, buffer, startIndex);
}

bool Converter::GetBoolean(std::span<const uint8_t> bytes, int startIndex) {
  // Read as uint8_t because copying a byte other than 0 or 1 into a bool would be undefined; any
  // nonzero byte counts as true.
  return ReadAt<uint8_t>(bytes, startIndex) != 0;
}
char16_t Converter::GetChar(std::span<const uint8_t> bytes, int startIndex) {
  return ReadAt<char16_t>(bytes, startIndex);
}
int16_t Converter::GetInt16(std::span<const uint8_t> bytes, int startIndex) {
  return ReadAt<int16_t>(bytes, startIndex);
}
uint16_t Converter::GetUInt16(std::span<const uint8_t> bytes, int startIndex) {
  return ReadAt<uint16_t>(bytes, startIndex);
}
int32_t Converter::GetInt32(std::span<const uint8_t> bytes, int startIndex) {
  return ReadAt<int32_t>(bytes, startIndex);
}
uint32_t Converter::GetUInt32(std::span<const uint8_t> bytes, int startIndex) {
  return ReadAt<uint32_t>(bytes, startIndex);
}
int64_t Converter::GetInt64(std::span<const uint8_t> bytes, int startIndex) {
  return ReadAt<int64_t>(bytes, startIndex);
}
uint64_t Converter::GetUInt64(std::span<const uint8_t> bytes, int startIndex) {
  return ReadAt<uint64_t>(bytes, startIndex);
}
float Converter::GetSingle(std::span<const uint8_t> bytes, int startIndex) { return ReadAt<float>(bytes, startIndex); }
double Converter::GetDouble(std::span<const uint8_t> bytes, int startIndex) {
  return ReadAt<double>(bytes, startIndex);
}

std::vector<uint8_t> Converter::GetBytes(std::string_view value) {
  // Copies without validating, so only well-formed UTF-8 is sure to survive a trip through
  // GetBytes and GetString.
  std::span<const uint8_t> bytes = AsBytes(value);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::string Converter::GetString(std::span<const uint8_t> bytes) {
  std::string text;
  AppendUtf8(text, bytes);
  return text;
}

std::string Converter::GetString(std::span<const uint8_t> bytes, int startIndex, int length) {
  // The sum is formed in size_t, so two large ints cannot overflow. A start at the very end with
  // length 0 is allowed and gives an empty text.
  if (startIndex < 0 || length < 0 || static_cast<size_t>(startIndex) + static_cast<size_t>(length) > bytes.size())
    throw std::out_of_range("startIndex and length leave the array");
  // The slice is decoded on its own, so one that cuts a character apart yields U+FFFD: C3 A9 with
  // length 1 gives a single replacement.
  return GetString(bytes.subspan(static_cast<size_t>(startIndex), static_cast<size_t>(length)));
}

float Converter::ScreenDpi() { return g_screenDpi.load(std::memory_order_relaxed); }
// Stores any value unchecked; an unusable one shows up only when a length is converted.
void Converter::SetScreenDpi(float value) { g_screenDpi.store(value, std::memory_order_relaxed); }

float Converter::GetCentimetersFromPixels(float pixels) {
  float dpi = CheckedDpi();
  return pixels * InchesToCentimeters / dpi;
}

float Converter::GetPixelsFromCentimeters(float centimeters) {
  float dpi = CheckedDpi();
  return centimeters * CentimetersToInches * dpi;
}

float Converter::GetInchesFromPixels(float pixels) {
  float dpi = CheckedDpi();
  // At a density of 96, 192 pixels are 2 inches.
  return pixels / dpi;
}

float Converter::GetPixelsFromInches(float inches) {
  float dpi = CheckedDpi();
  return dpi * inches;
}

namespace {

// Lua holds byte arrays as strings: a writer into a buffer returns the written copy.
// `V` is the Lua-side value type (a 64-bit unsigned value crosses as the signed integer
// of the same bits, as Lua's own string.pack("J") and math.ult see it).
template <class T, class V = T>
void BindType(engine::lua::Class<Converter>& binding, const std::string& writer, const std::string& reader,
              T (*read)(std::span<const uint8_t>, int)) {
  // bit_cast requires T and V to have the same size and keeps every bit; where both are the same
  // type it changes nothing.
  binding.StaticMethod(writer, [](V value) { return ToByteString(Converter::GetBytes(std::bit_cast<T>(value))); })
      .Params({"value"});
  binding
      .StaticMethod(writer,
                    [](V value, std::optional<std::string> buffer, std::optional<int> startIndex) {
                      // The buffer is optional so that its absence can be reported with this
                      // message.
                      if (!buffer) throw KestrinException("Buffer 无效。");
                      Converter::GetBytes(std::bit_cast<T>(value), AsWritableBytes(*buffer), startIndex.value_or(0));
                      // The buffer is this lambda's own copy, so it can be moved out, and the
                      // script has to use the returned string. A missing startIndex counts as 0.
                      return std::move(*buffer);
                    })
      .Params({"value", "buffer", "startIndex:bytes"});
  binding
      .StaticMethod(reader,
                    [read](const std::string& bytes, std::optional<int> startIndex) {
                      return std::bit_cast<V>(read(AsBytes(bytes), startIndex.value_or(0)));
                    })
      .Params({"bytes", "startIndex:bytes"});
}

}  // namespace

// Lua cannot tell the numeric writers apart, so each has the type in its name:
// GetBytesChar, GetBytesInt16, … GetBytesDouble; GetBytes takes a boolean or a string.
void Converter::BindLua(engine::lua::State& lua) {
  // Kept in a variable because the BindType calls add their methods to this same binding.
  engine::lua::Class<Converter> binding(lua, "Kestrin.Runtime.Converter");
  binding.Constant("InchesToCentimeters", InchesToCentimeters)
      .Constant("CentimetersToInches", CentimetersToInches)
      .StaticProperty("IsLittleEndian", [] { return IsLittleEndian(); })
      .StaticProperty(
          "ScreenDpi", [] { return ScreenDpi(); }, [](float value) { SetScreenDpi(value); });
  BindType<bool>(binding, "GetBytes", "GetBoolean", &GetBoolean);
  BindType<char16_t>(binding, "GetBytesChar", "GetChar", &GetChar);
  BindType<int16_t>(binding, "GetBytesInt16", "GetInt16", &GetInt16);
  BindType<uint16_t>(binding, "GetBytesUInt16", "GetUInt16", &GetUInt16);
  BindType<int32_t>(binding, "GetBytesInt32", "GetInt32", &GetInt32);
  BindType<uint32_t>(binding, "GetBytesUInt32", "GetUInt32", &GetUInt32);
  BindType<int64_t>(binding, "GetBytesInt64", "GetInt64", &GetInt64);
  // The largest unsigned value reaches a script as -1, and passing -1 to the writer gives the
  // eight 0xFF bytes back.
  BindType<uint64_t, int64_t>(binding, "GetBytesUInt64", "GetUInt64", &GetUInt64);
  BindType<float>(binding, "GetBytesSingle", "GetSingle", &GetSingle);
  BindType<double>(binding, "GetBytesDouble", "GetDouble", &GetDouble);
  // Shares its name with the boolean writers registered above. The string is returned as it is,
  // since a Lua string already is its bytes.
  binding.StaticMethod("GetBytes", [](const std::string& value) { return value; })
      .Params({"value"})
      .StaticMethod("GetString",
                    [](std::optional<std::string> bytes) {
                      // Absence is told apart from an empty string, which is valid and gives an
                      // empty text.
                      if (!bytes) throw KestrinException("Value 无效。");
                      return GetString(AsBytes(*bytes));
                    })
      .Params({"bytes"})
      .StaticMethod("GetString",
                    [](std::optional<std::string> bytes, int startIndex, int length) {
                      if (!bytes) throw KestrinException("Value 无效。");
                      return GetString(AsBytes(*bytes), startIndex, length);
                    })
      .Params({"bytes", "startIndex:bytes", "length:bytes"})
      .StaticMethod("GetCentimetersFromPixels", &GetCentimetersFromPixels)
      .Params({"pixels:px"})
      .StaticMethod("GetPixelsFromCentimeters", &GetPixelsFromCentimeters)
      .Params({"centimeters:cm"})
      .StaticMethod("GetInchesFromPixels", &GetInchesFromPixels)
      .Params({"pixels:px"})
      .StaticMethod("GetPixelsFromInches", &GetPixelsFromInches)
      .Params({"inches:in"});
}

}  // namespace kestrin::runtime
