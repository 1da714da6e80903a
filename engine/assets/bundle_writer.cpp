#include "engine/assets/bundle_writer.h"

#include <set>
#include <stdexcept>

#include "engine/assets/zip_archive.h"

namespace kestrin::engine {

std::string WriteBundleArchive(const BundleIndex& index, const std::vector<std::string>& contents) {
  if (contents.size() != index.assets.size()) throw std::invalid_argument("one content per asset is needed");
  std::vector<ZipEntry> entries;
  entries.push_back({kBundleIndexEntry, WriteBundleIndex(index), false});
  std::set<std::string> seen{kBundleIndexEntry};
  for (size_t i = 0; i < contents.size(); ++i) {
    const std::string& name = index.assets[i].entry;
    if (!seen.insert(name).second) throw std::invalid_argument("two assets share the entry '" + name + "'");
    entries.push_back({name, contents[i], false});
  }
  return WriteZip(entries);
}

}  // namespace kestrin::engine
