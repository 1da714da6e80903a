#pragma once
// Byte streams for the framework's binary formats: a writer that appends to a byte
// buffer and a reader over bytes that refuses to read past their end. Strings are their
// UTF-8 byte length as a 7-bit encoded integer followed by the bytes.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrin::runtime {

// The data being read are not what the format allows: too short, a length past the
// end, a duplicate key. Reported with the framework's own text.
class BadDataError : public std::runtime_error {
 public:
  explicit BadDataError(const std::string& message) : std::runtime_error(message) {}
};

class BinaryWriter {
 public:
  // Appends to `output`, which must outlive the writer.
  explicit BinaryWriter(std::string& output) : output_(output) {}

  void WriteByte(uint8_t value) { output_.push_back(static_cast<char>(value)); }
  void WriteBytes(std::string_view bytes) { output_.append(bytes); }
  // The length (7-bit encoded) and the bytes.
  void WriteString(std::string_view value);

 private:
  std::string& output_;
};

class BinaryReader {
 public:
  // Reads `input`, which must outlive the reader.
  explicit BinaryReader(std::string_view input) : input_(input) {}

  // Each throws BadDataError "读取位置超出数据末尾。" when too few bytes are left.
  uint8_t ReadByte();
  std::string_view ReadBytes(size_t count);
  // A length past the end or above 2^31 - 1 throws BadDataError.
  std::string ReadString();

  size_t Position() const { return position_; }
  size_t Remaining() const { return input_.size() - position_; }

 private:
  std::string_view input_;
  size_t position_ = 0;
};

}  // namespace kestrin::runtime
