#pragma once
// Encodings on top of the binary streams: 7-bit encoded integers (least significant
// group first, seven bits a byte, the high bit on every byte but the last) and short
// strings masked with a repeating XOR key.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/persist/binary_stream.h"

namespace kestrin::runtime {

class KestrinBinaryExtension {
 public:
  // The value as unsigned 32-bit: at most 5 bytes (a negative value takes 5).
  static void Write7BitEncodedInt32(BinaryWriter& writer, int32_t value);
  static void Write7BitEncodedUInt32(BinaryWriter& writer, uint32_t value);
  // Reads at most 5 bytes; a fifth byte with the high bit set throws KestrinException
  // "7 bit encoded int 无效。". Too few bytes throw BadDataError.
  static int32_t Read7BitEncodedInt32(BinaryReader& reader);
  static uint32_t Read7BitEncodedUInt32(BinaryReader& reader);

  // The value as unsigned 64-bit: at most 10 bytes.
  static void Write7BitEncodedInt64(BinaryWriter& writer, int64_t value);
  static void Write7BitEncodedUInt64(BinaryWriter& writer, uint64_t value);
  // Reads at most 10 bytes; a tenth byte with the high bit set throws KestrinException
  // "7 bit encoded int 无效。".
  static int64_t Read7BitEncodedInt64(BinaryReader& reader);
  static uint64_t Read7BitEncodedUInt64(BinaryReader& reader);

  // Null or empty: the single byte 0. Otherwise one length byte and the UTF-8 bytes
  // XORed with the repeating key `encryptBytes`. 256 bytes or more throw
  // KestrinException "String '<value>' is too long."; an empty key throws as
  // Encryption::GetSelfXorBytes does.
  static void WriteEncryptedString(BinaryWriter& writer, const std::optional<std::string>& value,
                                   const std::vector<uint8_t>& encryptBytes);
  // The reverse; a length byte of 0 gives null. The unmasked bytes are cleared after use.
  static std::optional<std::string> ReadEncryptedString(BinaryReader& reader, const std::vector<uint8_t>& encryptBytes);
};

}  // namespace kestrin::runtime
