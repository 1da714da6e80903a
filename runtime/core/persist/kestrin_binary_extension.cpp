/*
 * Encodes integers and short masked strings byte by byte. Integer writers widen to an unsigned
 * 64-bit value for one shared loop; the readers share another loop, capped by byte count, and cast
 * back. Strings use one XOR routine both to mask and to unmask, so both sides need the same key.
 */
#include "runtime/core/persist/kestrin_binary_extension.h"

#include <algorithm>
#include <array>
#include <span>

#include "runtime/core/crypto/encryption.h"
#include "runtime/core/kestrin_exception.h"
#include "runtime/core/log/txt.h"

namespace kestrin::runtime {
namespace {

// 300 (0x12C) gives 0xAC, its low seven bits 0x2C plus the continuation bit, then 0x02. Zero skips
// the loop and still takes one byte.
void WriteGroups(BinaryWriter& writer, uint64_t value) {
  while (value >= 0x80) {
    writer.WriteByte(static_cast<uint8_t>(value | 0x80));
    value >>= 7;
  }
  writer.WriteByte(static_cast<uint8_t>(value));
}

// Bits beyond the type's width in the last byte are dropped, as the format always has.
uint64_t ReadGroups(BinaryReader& reader, int maxBytes) {
  uint64_t value = 0;
  for (int i = 0; i < maxBytes; ++i) {
    uint8_t byte = reader.ReadByte();
    // Widened before the shift, which reaches 63 at the tenth byte. AC 02 gives 44 + (2 << 7) =
    // 300.
    value |= static_cast<uint64_t>(byte & 0x7F) << (7 * i);
    if ((byte & 0x80) == 0) return value;
  }
  throw KestrinException("7 bit encoded int 无效。");
}

}  // namespace

void KestrinBinaryExtension::Write7BitEncodedInt32(BinaryWriter& writer, int32_t value) {
  // Through uint32_t first: -1 becomes FF FF FF FF 0F. Widened directly it would sign-extend to
  // ten bytes, which the 32-bit reader refuses.
  WriteGroups(writer, static_cast<uint32_t>(value));
}

void KestrinBinaryExtension::Write7BitEncodedUInt32(BinaryWriter& writer, uint32_t value) {
  WriteGroups(writer, value);
}

int32_t KestrinBinaryExtension::Read7BitEncodedInt32(BinaryReader& reader) {
  return static_cast<int32_t>(Read7BitEncodedUInt32(reader));
}

uint32_t KestrinBinaryExtension::Read7BitEncodedUInt32(BinaryReader& reader) {
  return static_cast<uint32_t>(ReadGroups(reader, 5));
}

void KestrinBinaryExtension::Write7BitEncodedInt64(BinaryWriter& writer, int64_t value) {
  WriteGroups(writer, static_cast<uint64_t>(value));
}

void KestrinBinaryExtension::Write7BitEncodedUInt64(BinaryWriter& writer, uint64_t value) {
  WriteGroups(writer, value);
}

int64_t KestrinBinaryExtension::Read7BitEncodedInt64(BinaryReader& reader) {
  return static_cast<int64_t>(Read7BitEncodedUInt64(reader));
}

uint64_t KestrinBinaryExtension::Read7BitEncodedUInt64(BinaryReader& reader) { return ReadGroups(reader, 10); }

void KestrinBinaryExtension::WriteEncryptedString(BinaryWriter& writer, const std::optional<std::string>& value,
                                                  const std::vector<uint8_t>& encryptBytes) {
  // Null and empty share one encoding, so an empty string reads back as null.
  if (!value || value->empty()) {
    writer.WriteByte(0);
    return;
  }
  // Checked before the first write, so a refused string leaves the output unchanged.
  if (value->size() >= 256) throw KestrinException(Txt::FormatWith("String '{0}' is too long.", *value));
  std::vector<uint8_t> bytes(value->begin(), value->end());
  Encryption::GetSelfXorBytes(bytes, encryptBytes);
  writer.WriteByte(static_cast<uint8_t>(bytes.size()));
  writer.WriteBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<std::string> KestrinBinaryExtension::ReadEncryptedString(BinaryReader& reader,
                                                                       const std::vector<uint8_t>& encryptBytes) {
  uint8_t length = reader.ReadByte();
  if (length == 0) return std::nullopt;
  std::string_view masked = reader.ReadBytes(length);
  // A scratch buffer per call rather than one shared by every caller: the same clearing
  // of the unmasked bytes, and no hazard across threads.
  std::array<uint8_t, 255> scratch{};
  std::copy(masked.begin(), masked.end(), scratch.begin());
  // Limited to the bytes read, at most 255, so the rest of the scratch is left out of the text.
  std::span<uint8_t> bytes(scratch.data(), length);
  Encryption::GetSelfXorBytes(bytes, encryptBytes);
  std::string text(bytes.begin(), bytes.end());
  std::fill(bytes.begin(), bytes.end(), uint8_t{0});
  return text;
}

}  // namespace kestrin::runtime
