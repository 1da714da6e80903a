#include "mini_runtime/util/mini_kestrin_binary_extension.h"

#include <bit>
#include <tuple>
#include <vector>

#include "engine/lua/lua.h"
#include "mini_runtime/core/mini_kestrin_exception.h"
#include "runtime/core/persist/kestrin_binary_extension.h"

namespace kestrin::mini {
namespace {

using Host = runtime::KestrinBinaryExtension;

std::vector<uint8_t> KeyOf(const std::string* encryptBytes) {
  if (!encryptBytes) throw MiniKestrinException("异或二进制流Code无效。");
  return std::vector<uint8_t>(encryptBytes->begin(), encryptBytes->end());
}

}  // namespace

void MiniKestrinBinaryExtension::Write7BitEncodedInt32(runtime::BinaryWriter& writer, int32_t value) {
  Host::Write7BitEncodedInt32(writer, value);
}
void MiniKestrinBinaryExtension::Write7BitEncodedUInt32(runtime::BinaryWriter& writer, uint32_t value) {
  Host::Write7BitEncodedUInt32(writer, value);
}
void MiniKestrinBinaryExtension::Write7BitEncodedInt64(runtime::BinaryWriter& writer, int64_t value) {
  Host::Write7BitEncodedInt64(writer, value);
}
void MiniKestrinBinaryExtension::Write7BitEncodedUInt64(runtime::BinaryWriter& writer, uint64_t value) {
  Host::Write7BitEncodedUInt64(writer, value);
}
int32_t MiniKestrinBinaryExtension::Read7BitEncodedInt32(runtime::BinaryReader& reader) {
  return AsMiniErrors([&] { return Host::Read7BitEncodedInt32(reader); });
}
uint32_t MiniKestrinBinaryExtension::Read7BitEncodedUInt32(runtime::BinaryReader& reader) {
  return AsMiniErrors([&] { return Host::Read7BitEncodedUInt32(reader); });
}
int64_t MiniKestrinBinaryExtension::Read7BitEncodedInt64(runtime::BinaryReader& reader) {
  return AsMiniErrors([&] { return Host::Read7BitEncodedInt64(reader); });
}
uint64_t MiniKestrinBinaryExtension::Read7BitEncodedUInt64(runtime::BinaryReader& reader) {
  return AsMiniErrors([&] { return Host::Read7BitEncodedUInt64(reader); });
}

void MiniKestrinBinaryExtension::WriteEncryptedString(runtime::BinaryWriter& writer,
                                                      const std::optional<std::string>& value,
                                                      const std::string* encryptBytes) {
  // The key is needed only once there are bytes to mask.
  bool masks = value && !value->empty() && value->size() < 256;
  std::vector<uint8_t> key = masks ? KeyOf(encryptBytes) : std::vector<uint8_t>{};
  AsMiniErrors([&] { Host::WriteEncryptedString(writer, value, key); });
}

std::optional<std::string> MiniKestrinBinaryExtension::ReadEncryptedString(runtime::BinaryReader& reader,
                                                                           const std::string* encryptBytes) {
  std::vector<uint8_t> key = KeyOf(encryptBytes);
  return AsMiniErrors([&] { return Host::ReadEncryptedString(reader, key); });
}

namespace {

using Ext = MiniKestrinBinaryExtension;

template <class V, class T>
std::string Written(void (*write)(runtime::BinaryWriter&, T), V value) {
  std::string bytes;
  runtime::BinaryWriter writer(bytes);
  write(writer, std::bit_cast<T>(value));
  return bytes;
}

// The reader over `bytes` from `offset`: the value and the offset after it.
template <class V, class T>
std::tuple<V, int> ReadFrom(T (*read)(runtime::BinaryReader&), const std::string& bytes, std::optional<int> offset) {
  int from = offset.value_or(0);
  if (from < 0 || static_cast<size_t>(from) > bytes.size()) throw std::out_of_range("offset is outside the bytes");
  runtime::BinaryReader reader(std::string_view(bytes).substr(static_cast<size_t>(from)));
  V value = std::bit_cast<V>(read(reader));
  return {value, from + static_cast<int>(reader.Position())};
}

}  // namespace

void MiniKestrinBinaryExtension::BindLua(engine::lua::State& lua) {
  engine::lua::Class<MiniKestrinBinaryExtension>(lua, "Kestrin.MiniRuntime.MiniKestrinBinaryExtension")
      .StaticMethod("_Write7BitEncodedInt32", [](int32_t value) { return Written(&Ext::Write7BitEncodedInt32, value); })
      .Params({"value"})
      .StaticMethod("_Write7BitEncodedUInt32",
                    [](int64_t value) { return Written(&Ext::Write7BitEncodedUInt32, static_cast<uint32_t>(value)); })
      .Params({"value"})
      .StaticMethod("_Write7BitEncodedInt64", [](int64_t value) { return Written(&Ext::Write7BitEncodedInt64, value); })
      .Params({"value"})
      .StaticMethod("_Write7BitEncodedUInt64",
                    [](int64_t value) { return Written(&Ext::Write7BitEncodedUInt64, value); })
      .Params({"value"})
      .StaticMethod("_Read7BitEncodedInt32",
                    [](const std::string& bytes, std::optional<int> offset) {
                      return ReadFrom<int32_t>(&Ext::Read7BitEncodedInt32, bytes, offset);
                    })
      .Params({"bytes", "offset:bytes"})
      .StaticMethod("_Read7BitEncodedUInt32",
                    [](const std::string& bytes, std::optional<int> offset) {
                      auto [value, next] = ReadFrom<uint32_t>(&Ext::Read7BitEncodedUInt32, bytes, offset);
                      return std::tuple<int64_t, int>(value, next);
                    })
      .Params({"bytes", "offset:bytes"})
      .StaticMethod("_Read7BitEncodedInt64",
                    [](const std::string& bytes, std::optional<int> offset) {
                      return ReadFrom<int64_t>(&Ext::Read7BitEncodedInt64, bytes, offset);
                    })
      .Params({"bytes", "offset:bytes"})
      .StaticMethod("_Read7BitEncodedUInt64",
                    [](const std::string& bytes, std::optional<int> offset) {
                      return ReadFrom<int64_t>(&Ext::Read7BitEncodedUInt64, bytes, offset);
                    })
      .Params({"bytes", "offset:bytes"})
      .StaticMethod("_WriteEncryptedString",
                    [](std::optional<std::string> value, std::optional<std::string> encryptBytes) {
                      std::string bytes;
                      runtime::BinaryWriter writer(bytes);
                      WriteEncryptedString(writer, value, encryptBytes ? &*encryptBytes : nullptr);
                      return bytes;
                    })
      .Params({"value", "encryptBytes"})
      .StaticMethod("_ReadEncryptedString",
                    [](const std::string& bytes, std::optional<std::string> encryptBytes, std::optional<int> offset) {
                      int from = offset.value_or(0);
                      if (from < 0 || static_cast<size_t>(from) > bytes.size())
                        throw std::out_of_range("offset is outside the bytes");
                      runtime::BinaryReader reader(std::string_view(bytes).substr(static_cast<size_t>(from)));
                      std::optional<std::string> text =
                          ReadEncryptedString(reader, encryptBytes ? &*encryptBytes : nullptr);
                      return std::tuple<std::optional<std::string>, int>(std::move(text),
                                                                         from + static_cast<int>(reader.Position()));
                    })
      .Params({"bytes", "encryptBytes", "offset:bytes"});
}

}  // namespace kestrin::mini
