#pragma once
// The serialiser of fragment files: header "VNX", then the version's payload.

#include <array>
#include <cstdint>
#include <memory>

#include "runtime/core/persist/file_fragment_item_group.h"
#include "runtime/core/persist/kestrin_serializer.h"

namespace kestrin::runtime {

class FileFragmentItemSerializer : public KestrinSerializer<std::shared_ptr<FileFragmentItemGroup>> {
 protected:
  const std::array<uint8_t, 3>& GetHeader() const override;
};

}  // namespace kestrin::runtime
