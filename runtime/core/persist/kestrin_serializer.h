#pragma once
// A versioned binary format: three header bytes, a version byte, then a payload written
// and read by the callbacks registered for that version. A later format registers a new
// version while files of the old one stay readable.

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "runtime/core/kestrin_exception.h"
#include "runtime/core/log/txt.h"
#include "runtime/core/persist/binary_stream.h"

namespace kestrin::runtime {

template <class T>
class KestrinSerializer {
 public:
  // `flag` carries the caller's context (the fragment store passes the fragment name).
  using SerializeCallback = std::function<bool(BinaryWriter& writer, const T& data, const std::string& flag)>;
  using DeserializeCallback = std::function<T(BinaryReader& reader, const std::string& flag)>;
  using TryGetValueCallback = std::function<bool(BinaryReader& reader, const std::string& key, std::any& value)>;

  virtual ~KestrinSerializer() = default;

  // Stores (replaces) the callback of `version`; the latest version becomes `version`
  // when it is larger. An empty callback throws KestrinException "序列化回调函数无效。".
  void RegisterSerializeCallback(uint8_t version, SerializeCallback callback) {
    if (!callback) throw KestrinException("序列化回调函数无效。");
    serializeCallbacks_[version] = std::move(callback);
    if (version > latestSerializeVersion_) latestSerializeVersion_ = version;
  }
  // An empty callback throws KestrinException "Deserialize callback 无效。".
  void RegisterDeserializeCallback(uint8_t version, DeserializeCallback callback) {
    if (!callback) throw KestrinException("Deserialize callback 无效。");
    deserializeCallbacks_[version] = std::move(callback);
  }
  // An empty callback throws KestrinException "尝试从指定流获取指定键的值回调函数无效。".
  void RegisterTryGetValueCallback(uint8_t version, TryGetValueCallback callback) {
    if (!callback) throw KestrinException("尝试从指定流获取指定键的值回调函数无效。");
    tryGetValueCallbacks_[version] = std::move(callback);
  }

  // Appends the data in the latest registered version to `output`. Nothing registered
  // throws KestrinException "无注册过的序列化回调函数。".
  bool Serialize(std::string& output, const T& data, const std::string& flag) {
    if (serializeCallbacks_.empty()) throw KestrinException("无注册过的序列化回调函数。");
    return Serialize(output, data, latestSerializeVersion_, flag);
  }

  // Appends header, version and payload; the callback's result. An unregistered version
  // throws KestrinException "序列化回调函数'<version>'不存在。" after the header was written.
  bool Serialize(std::string& output, const T& data, uint8_t version, const std::string& flag) {
    BinaryWriter writer(output);
    for (uint8_t byte : GetHeader()) writer.WriteByte(byte);
    writer.WriteByte(version);
    auto it = serializeCallbacks_.find(version);
    if (it == serializeCallbacks_.end())
      throw KestrinException(Txt::FormatWith("序列化回调函数'{0}'不存在。", static_cast<int>(version)));
    return it->second(writer, data, flag);
  }

  // A header that differs throws KestrinException "数据头标识无效。"; an unknown version
  // "反序列化回调函数'<version>'不存在。"; data ending early BadDataError.
  T Deserialize(std::string_view input, const std::string& flag) {
    BinaryReader reader(input);
    for (uint8_t byte : GetHeader())
      if (reader.ReadByte() != byte) throw KestrinException("数据头标识无效。");
    uint8_t version = reader.ReadByte();
    auto it = deserializeCallbacks_.find(version);
    if (it == deserializeCallbacks_.end())
      throw KestrinException(Txt::FormatWith("反序列化回调函数'{0}'不存在。", static_cast<int>(version)));
    return it->second(reader, flag);
  }

  // `value` is reset; a wrong header or a version without a try-get-value callback gives
  // false instead of an exception, as does input too short for a header.
  bool TryGetValue(std::string_view input, const std::string& key, std::any& value) {
    value.reset();
    BinaryReader reader(input);
    if (reader.Remaining() < GetHeader().size() + 1) return false;
    for (uint8_t byte : GetHeader())
      if (reader.ReadByte() != byte) return false;
    auto it = tryGetValueCallbacks_.find(reader.ReadByte());
    if (it == tryGetValueCallbacks_.end()) return false;
    return it->second(reader, key, value);
  }

 protected:
  virtual const std::array<uint8_t, 3>& GetHeader() const = 0;

 private:
  std::map<uint8_t, SerializeCallback> serializeCallbacks_;
  std::map<uint8_t, DeserializeCallback> deserializeCallbacks_;
  std::map<uint8_t, TryGetValueCallback> tryGetValueCallbacks_;
  uint8_t latestSerializeVersion_ = 0;
};

}  // namespace kestrin::runtime
