/*
 * Moves length-prefixed strings and raw bytes in and out of a buffer, with the reader refusing to
 * step past its end.
 */
#include "runtime/core/persist/binary_stream.h"

#include "runtime/core/log/txt.h"
#include "runtime/core/persist/kestrin_binary_extension.h"

namespace kestrin::runtime {

void BinaryWriter::WriteString(std::string_view value) {
  KestrinBinaryExtension::Write7BitEncodedUInt32(*this, static_cast<uint32_t>(value.size()));
  WriteBytes(value);
}

uint8_t BinaryReader::ReadByte() {
  if (position_ >= input_.size()) throw BadDataError("读取位置超出数据末尾。");
  return static_cast<uint8_t>(input_[position_++]);
}

std::string_view BinaryReader::ReadBytes(size_t count) {
  // Compared with what is left, because position_ + count could wrap for a huge count.
  if (count > Remaining()) throw BadDataError("读取位置超出数据末尾。");
  std::string_view bytes = input_.substr(position_, count);
  position_ += count;
  // A view into the input, not a copy; ReadString makes the copy.
  return bytes;
}

std::string BinaryReader::ReadString() {
  int32_t length = KestrinBinaryExtension::Read7BitEncodedInt32(*this);
  // Checked before anything is allocated: a hostile length costs nothing.
  if (length < 0 || static_cast<size_t>(length) > Remaining())
    throw BadDataError(Txt::FormatWith("字符串长度 {0} 无效。", length));
  return std::string(ReadBytes(static_cast<size_t>(length)));
}

}  // namespace kestrin::runtime
