/*
 * Registers the soft mask's type with isMasking as its one field; the material is not registered.
 */
#include "engine/ui/soft_mask.h"

#include "engine/core/type_builder.h"

namespace kestrin::engine {

const TypeInfo& SoftMask::StaticType() {
  static const TypeInfo type = TypeInfo::Make<SoftMask>(
      "Engine.UI.SoftMask", [](TypeBuilder<SoftMask>& t) { t.Field("isMasking", &SoftMask::isMasking); });
  return type;
}

}  // namespace kestrin::engine
