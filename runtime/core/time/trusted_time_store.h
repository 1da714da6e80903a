#pragma once
// Where trusted time keeps its stamps between runs: named items of the group
// "CommonInfos", each the decimal text of a 64-bit integer.

#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/components/constants.h"

namespace kestrin::runtime {

class TrustedTimeStore {
 public:
  virtual ~TrustedTimeStore() = default;

  // Whether the item is stored at all.
  virtual bool Has(std::string_view item) const = 0;
  // The stored text of the item, or `defaultValue` when it is not stored; nullopt when
  // the stored value cannot be read (the store has logged why).
  virtual std::optional<std::string> Load(std::string_view item, std::string_view defaultValue) const = 0;
  // Stores the text; it reaches the disk at the next Save.
  virtual void Store(std::string_view item, std::string_view value) = 0;
  // Writes the group to disk.
  virtual void Save() = 0;
};

// The stamps as enciphered string items of the stored settings (PersistComponent, way
// PlayerPrefs). Without the component each operation logs its absence at Fatal level
// and answers as if nothing were stored.
class PersistTrustedTimeStore final : public TrustedTimeStore {
 public:
  static constexpr std::string_view kGroup = Constants::Persist::Common::ClassifyName;

  bool Has(std::string_view item) const override;
  std::optional<std::string> Load(std::string_view item, std::string_view defaultValue) const override;
  void Store(std::string_view item, std::string_view value) override;
  void Save() override;
};

}  // namespace kestrin::runtime
