#pragma once
// Primitive values to bytes and back in the machine's byte order, UTF-8 texts,
// hexadecimal text, screen lengths from the screen density, and a re-encoder of text
// files. Byte arrays are strings. The host's converter does the work; its programming
// errors come out as MiniKestrinException with the same texts. Main thread.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/lua/fwd.h"

namespace kestrin::mini {

class MiniConverter {
 public:
  static constexpr float InchesToCentimeters = 2.54f;
  static constexpr float CentimetersToInches = 0.39370078f;
  static bool IsLittleEndian();

  // Dots per inch of the screen; 0 until the scripts set it. The mini runtime's own.
  static float ScreenDpi();
  static void SetScreenDpi(float value);
  // Each raises MiniKestrinException "必须先设置屏幕每英寸点数ScreenDpi。" while
  // ScreenDpi <= 0.
  static float GetCentimetersFromPixels(float pixels);
  static float GetPixelsFromCentimeters(float centimeters);
  static float GetInchesFromPixels(float pixels);
  static float GetPixelsFromInches(float inches);

  // Writers: a new array of the type's width, or the value written at `startIndex` of
  // `buffer` in place. A `startIndex` below 0 or too close to the end raises
  // "startIndex 无效。" (1- and 2-byte types) or "Start index 无效。" (the rest).
  static std::string GetBytesByBoolean(bool value);
  static std::string GetBytesByChar(char16_t value);
  static std::string GetBytesByShort(int16_t value);
  static std::string GetBytesByUShort(uint16_t value);
  static std::string GetBytesByInt(int32_t value);
  static std::string GetBytesByUInt(uint32_t value);
  static std::string GetBytesByLong(int64_t value);
  static std::string GetBytesByULong(uint64_t value);
  static std::string GetBytesByFloat(float value);
  static std::string GetBytesByDouble(double value);
  static void GetBytesByBoolean(bool value, std::string& buffer, int startIndex = 0);
  static void GetBytesByChar(char16_t value, std::string& buffer, int startIndex = 0);
  static void GetBytesByShort(int16_t value, std::string& buffer, int startIndex = 0);
  static void GetBytesByUShort(uint16_t value, std::string& buffer, int startIndex = 0);
  static void GetBytesByInt(int32_t value, std::string& buffer, int startIndex = 0);
  static void GetBytesByUInt(uint32_t value, std::string& buffer, int startIndex = 0);
  static void GetBytesByLong(int64_t value, std::string& buffer, int startIndex = 0);
  static void GetBytesByULong(uint64_t value, std::string& buffer, int startIndex = 0);
  static void GetBytesByFloat(float value, std::string& buffer, int startIndex = 0);
  static void GetBytesByDouble(double value, std::string& buffer, int startIndex = 0);

  // Readers: the value at `startIndex`; std::out_of_range when it is outside the array
  // or fewer bytes than the width remain. Any non-zero byte reads as true.
  static bool GetBoolean(std::string_view value, int startIndex = 0);
  static char16_t GetChar(std::string_view value, int startIndex = 0);
  static int16_t GetInt16(std::string_view value, int startIndex = 0);
  static uint16_t GetUInt16(std::string_view value, int startIndex = 0);
  static int32_t GetInt32(std::string_view value, int startIndex = 0);
  static uint32_t GetUInt32(std::string_view value, int startIndex = 0);
  static int64_t GetInt64(std::string_view value, int startIndex = 0);
  static uint64_t GetUInt64(std::string_view value, int startIndex = 0);
  static float GetSingle(std::string_view value, int startIndex = 0);
  static double GetDouble(std::string_view value, int startIndex = 0);

  // UTF-8 without a byte-order mark (texts are UTF-8 already).
  static std::string GetBytesByString(std::string_view value) { return std::string(value); }
  // UTF-8 decoding, each ill-formed sequence one U+FFFD; the ranged form raises
  // std::out_of_range for a range outside the array. (A missing array raises "Value 无效。"
  // in Lua.)
  static std::string GetString(std::string_view value);
  static std::string GetString(std::string_view value, int startIndex, int length);

  // Upper-case hexadecimal, two digits a byte; the `format` form formats each byte with
  // that numeric format ("X2", "x2") as Txt does; the ranged form raises
  // std::out_of_range outside the array.
  static std::string ToHex(uint8_t b);
  static std::string ToHex(std::string_view bytes);
  static std::string ToHex(std::string_view bytes, std::string_view format);
  static std::string ToHex(std::string_view bytes, int offset, int count);

  // Every file below `dirName` (sub-folders too) whose name matches the wildcard pattern
  // `suffixInfos` ("*" any run, "?" one character) and that begins with a byte-order mark
  // (UTF-8, UTF-16 or UTF-32, either order) is rewritten as UTF-8 without one. Files
  // without a mark are left untouched: they are UTF-8 already or are not text at all.
  static void ToNoBOMUTF8(const std::filesystem::path& dirName, std::string_view suffixInfos);

  // Kestrin.MiniRuntime.MiniConverter: the writers return the written copy of the buffer.
  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::mini
