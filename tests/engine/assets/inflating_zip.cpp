#include "tests/engine/assets/inflating_zip.h"

#include <zlib.h>

#include <stdexcept>
#include <vector>

namespace kestrin::testing {
namespace {

void Put16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>((v >> 8) & 0xff));
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}
void Put64(std::string& out, uint64_t v) {
  Put32(out, static_cast<uint32_t>(v));
  Put32(out, static_cast<uint32_t>(v >> 32));
}

// Raw deflate of `data` ending in `flush`. After Z_FULL_FLUSH the output is byte-aligned
// and refers to nothing before it, so such pieces chain into one stream.
std::string Deflate(const std::string& data, int flush) {
  z_stream stream{};
  if (deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("zlib");
  std::string out(deflateBound(&stream, data.size()) + 64, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, flush);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

struct Member {
  std::string name;
  std::string data;
  uint16_t method;
  uint32_t crc;
  uint64_t size;
  bool zip64;
};

std::string LocalHeader(const Member& m) {
  std::string h;
  Put32(h, 0x04034b50);
  Put16(h, m.zip64 ? 45 : 20);
  Put16(h, 0);
  Put16(h, m.method);
  Put16(h, 0);
  Put16(h, 0x21);  // 1980-01-01
  Put32(h, m.crc);
  Put32(h, m.zip64 ? 0xffffffff : static_cast<uint32_t>(m.data.size()));
  Put32(h, m.zip64 ? 0xffffffff : static_cast<uint32_t>(m.size));
  Put16(h, static_cast<uint32_t>(m.name.size()));
  Put16(h, m.zip64 ? 20 : 0);
  h += m.name;
  if (m.zip64) {
    Put16(h, 0x0001);
    Put16(h, 16);
    Put64(h, m.size);
    Put64(h, m.data.size());
  }
  return h;
}

std::string CentralHeader(const Member& m, uint32_t offset) {
  std::string h;
  Put32(h, 0x02014b50);
  Put16(h, (3 << 8) | 45);
  Put16(h, m.zip64 ? 45 : 20);
  Put16(h, 0);
  Put16(h, m.method);
  Put16(h, 0);
  Put16(h, 0x21);
  Put32(h, m.crc);
  Put32(h, m.zip64 ? 0xffffffff : static_cast<uint32_t>(m.data.size()));
  Put32(h, m.zip64 ? 0xffffffff : static_cast<uint32_t>(m.size));
  Put16(h, static_cast<uint32_t>(m.name.size()));
  Put16(h, m.zip64 ? 20 : 0);
  Put16(h, 0);  // comment
  Put16(h, 0);  // disk
  Put16(h, 0);  // internal attributes
  Put32(h, 0100644u << 16);
  Put32(h, offset);
  h += m.name;
  if (m.zip64) {
    Put16(h, 0x0001);
    Put16(h, 16);
    Put64(h, m.size);
    Put64(h, m.data.size());
  }
  return h;
}

}  // namespace

std::string InflatingZip(const std::string& indexJson, const std::string& entryName, const std::string& json,
                         int spaceBlocks, uint64_t declaredSize) {
  const std::string spaces(kSpaceBlock, ' ');
  const std::string block = Deflate(spaces, Z_FULL_FLUSH);
  std::string packed = Deflate(json, Z_FULL_FLUSH);
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(json.data()), static_cast<uInt>(json.size()));
  const uLong blockCrc = crc32(0, reinterpret_cast<const Bytef*>(spaces.data()), static_cast<uInt>(spaces.size()));
  for (int i = 0; i < spaceBlocks; ++i) {
    packed += block;
    crc = crc32_combine(crc, blockCrc, static_cast<z_off_t>(kSpaceBlock));
  }
  packed += Deflate("", Z_FINISH);  // the final, empty block
  const uint64_t inflated = json.size() + static_cast<uint64_t>(spaceBlocks) * kSpaceBlock;

  std::vector<Member> members{
      {"index.json", indexJson, 0,
       static_cast<uint32_t>(
           crc32(0, reinterpret_cast<const Bytef*>(indexJson.data()), static_cast<uInt>(indexJson.size()))),
       indexJson.size(), false},
      {entryName, packed, 8, static_cast<uint32_t>(crc), declaredSize ? declaredSize : inflated, true},
  };
  std::string zip;
  std::vector<uint32_t> offsets;
  for (const Member& m : members) {
    offsets.push_back(static_cast<uint32_t>(zip.size()));
    zip += LocalHeader(m) + m.data;
  }
  const auto directoryStart = static_cast<uint32_t>(zip.size());
  for (size_t i = 0; i < members.size(); ++i) zip += CentralHeader(members[i], offsets[i]);
  const auto directorySize = static_cast<uint32_t>(zip.size() - directoryStart);
  Put32(zip, 0x06054b50);
  Put16(zip, 0);
  Put16(zip, 0);
  Put16(zip, static_cast<uint32_t>(members.size()));
  Put16(zip, static_cast<uint32_t>(members.size()));
  Put32(zip, directorySize);
  Put32(zip, directoryStart);
  Put16(zip, 0);
  return zip;
}

}  // namespace kestrin::testing
