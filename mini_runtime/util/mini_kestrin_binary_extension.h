#pragma once
// 7-bit encoded integers and short XOR-masked strings on the host's binary streams, for
// the mini game's own records. The host's encodings do the work; the mini runtime's own
// errors come out as MiniKestrinException. (The scripts' names begin with an underscore;
// C++ reserves such names, so here they do not.)

#include <cstdint>
#include <optional>
#include <string>

#include "engine/lua/fwd.h"
#include "runtime/core/persist/binary_stream.h"

namespace kestrin::mini {

class MiniKestrinBinaryExtension {
 public:
  // 1 to 5 bytes (a negative value takes 5); 1 to 10 for the 64-bit forms.
  static void Write7BitEncodedInt32(runtime::BinaryWriter& writer, int32_t value);
  static void Write7BitEncodedUInt32(runtime::BinaryWriter& writer, uint32_t value);
  static void Write7BitEncodedInt64(runtime::BinaryWriter& writer, int64_t value);
  static void Write7BitEncodedUInt64(runtime::BinaryWriter& writer, uint64_t value);
  // A fifth (tenth) byte with its high bit set raises MiniKestrinException
  // "7 bit encoded int 无效。"; a stream ending early raises runtime::BadDataError.
  static int32_t Read7BitEncodedInt32(runtime::BinaryReader& reader);
  static uint32_t Read7BitEncodedUInt32(runtime::BinaryReader& reader);
  static int64_t Read7BitEncodedInt64(runtime::BinaryReader& reader);
  static uint64_t Read7BitEncodedUInt64(runtime::BinaryReader& reader);

  // Null or empty: the one byte 0. Otherwise a length byte and the UTF-8 bytes XORed
  // with `encryptBytes` from its index 0. 256 bytes or more raise
  // "String '<value>' is too long." and write nothing; a missing key raises
  // "异或二进制流Code无效。", an empty one "异或二进制流Code长度无效。".
  static void WriteEncryptedString(runtime::BinaryWriter& writer, const std::optional<std::string>& value,
                                   const std::string* encryptBytes);
  // The reverse: null for a length byte of 0. Exactly that many bytes are read, else
  // runtime::BadDataError (never a shorter text as success). Key errors as the writer's.
  static std::optional<std::string> ReadEncryptedString(runtime::BinaryReader& reader, const std::string* encryptBytes);

  // Kestrin.MiniRuntime.MiniKestrinBinaryExtension, over byte strings: each writer
  // returns the bytes it would write; each reader takes (bytes [, offset from 0]) and
  // returns the value and the offset after it.
  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::mini
