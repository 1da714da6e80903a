/*
 * Supplies the file header from a static array, so the returned reference stays valid.
 */
#include "runtime/core/persist/file_fragment_item_serializer.h"

namespace kestrin::runtime {

const std::array<uint8_t, 3>& FileFragmentItemSerializer::GetHeader() const {
  static constexpr std::array<uint8_t, 3> kHeader = {'V', 'N', 'X'};
  return kHeader;
}

}  // namespace kestrin::runtime
