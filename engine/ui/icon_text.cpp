/*
 * Supplies the type record of IconText, which lists no fields here.
 */
#include "engine/ui/icon_text.h"

#include "engine/core/type_builder.h"

namespace kestrin::engine {

const TypeInfo& IconText::StaticType() {
  static const TypeInfo type = TypeInfo::Make<IconText>("Engine.UI.IconText");
  return type;
}

}  // namespace kestrin::engine
