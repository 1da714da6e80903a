#pragma once
// Primitive values to and from bytes in the machine's byte order (no operation swaps
// bytes), texts to and from UTF-8, and screen pixels to and from inches and centimetres.
// Everything but ScreenDpi is stateless; all of it is safe on any thread.

#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin::engine::lua {
class State;
}

namespace kestrin::runtime {

class Converter {
 public:
  static constexpr float InchesToCentimeters = 2.54f;
  static constexpr float CentimetersToInches = 0.39370078f;

  static constexpr bool IsLittleEndian() { return std::endian::native == std::endian::little; }

  // Writers. The one-argument form returns a new array of the type's size; the others
  // write at index 0 or at `startIndex` of `buffer`. A `startIndex` below 0 or too close
  // to the end raises KestrinException: "startIndex 无效。" for the 1- and 2-byte types,
  // "Start index 无效。" for the rest.
  static std::vector<uint8_t> GetBytes(bool value);
  static std::vector<uint8_t> GetBytes(char16_t value);
  static std::vector<uint8_t> GetBytes(int16_t value);
  static std::vector<uint8_t> GetBytes(uint16_t value);
  static std::vector<uint8_t> GetBytes(int32_t value);
  static std::vector<uint8_t> GetBytes(uint32_t value);
  static std::vector<uint8_t> GetBytes(int64_t value);
  static std::vector<uint8_t> GetBytes(uint64_t value);
  static std::vector<uint8_t> GetBytes(float value);
  static std::vector<uint8_t> GetBytes(double value);
  static void GetBytes(bool value, std::span<uint8_t> buffer, int startIndex = 0);
  static void GetBytes(char16_t value, std::span<uint8_t> buffer, int startIndex = 0);
  static void GetBytes(int16_t value, std::span<uint8_t> buffer, int startIndex = 0);
  static void GetBytes(uint16_t value, std::span<uint8_t> buffer, int startIndex = 0);
  static void GetBytes(int32_t value, std::span<uint8_t> buffer, int startIndex = 0);
  static void GetBytes(uint32_t value, std::span<uint8_t> buffer, int startIndex = 0);
  static void GetBytes(int64_t value, std::span<uint8_t> buffer, int startIndex = 0);
  static void GetBytes(uint64_t value, std::span<uint8_t> buffer, int startIndex = 0);
  static void GetBytes(float value, std::span<uint8_t> buffer, int startIndex = 0);
  static void GetBytes(double value, std::span<uint8_t> buffer, int startIndex = 0);

  // Readers: the value at `startIndex`. std::out_of_range when `startIndex` is negative or
  // fewer bytes than the type's size remain. Any non-zero byte reads as true.
  static bool GetBoolean(std::span<const uint8_t> bytes, int startIndex = 0);
  static char16_t GetChar(std::span<const uint8_t> bytes, int startIndex = 0);
  static int16_t GetInt16(std::span<const uint8_t> bytes, int startIndex = 0);
  static uint16_t GetUInt16(std::span<const uint8_t> bytes, int startIndex = 0);
  static int32_t GetInt32(std::span<const uint8_t> bytes, int startIndex = 0);
  static uint32_t GetUInt32(std::span<const uint8_t> bytes, int startIndex = 0);
  static int64_t GetInt64(std::span<const uint8_t> bytes, int startIndex = 0);
  static uint64_t GetUInt64(std::span<const uint8_t> bytes, int startIndex = 0);
  static float GetSingle(std::span<const uint8_t> bytes, int startIndex = 0);
  static double GetDouble(std::span<const uint8_t> bytes, int startIndex = 0);

  // The UTF-8 bytes of `value` (texts are UTF-8 already; they are copied as they are).
  static std::vector<uint8_t> GetBytes(std::string_view value);
  static std::vector<uint8_t> GetBytes(const char* value) { return GetBytes(std::string_view(value)); }
  // Decodes UTF-8; each ill-formed sequence becomes one U+FFFD, so the result is always
  // valid UTF-8. The ranged form raises std::out_of_range for a range outside `bytes`.
  static std::string GetString(std::span<const uint8_t> bytes);
  static std::string GetString(std::span<const uint8_t> bytes, int startIndex, int length);

  // Dots per inch of the screen; 0 until a caller sets it. No framework code sets it.
  static float ScreenDpi();
  static void SetScreenDpi(float value);
  // Single-precision conversions, in the order written. A ScreenDpi of 0 or below raises
  // KestrinException "必须先设置屏幕每英寸点数ScreenDpi。".
  static float GetCentimetersFromPixels(float pixels);       // pixels * 2.54 / ScreenDpi
  static float GetPixelsFromCentimeters(float centimeters);  // centimeters * 0.39370078 * ScreenDpi
  static float GetInchesFromPixels(float pixels);            // pixels / ScreenDpi
  static float GetPixelsFromInches(float inches);            // ScreenDpi * inches

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
