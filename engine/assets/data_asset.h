#pragma once
// A typed data asset: an object that is only data, read from a resource file.

#include <string>

#include "engine/core/object.h"
#include "engine/core/type_builder.h"

namespace kestrin::engine {

class DataAsset : public Object {
  KESTRIN_OBJECT(DataAsset, Object)

 public:
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Called when a file has set the asset's serialised fields, before its references
  // resolve: builds what the asset derives from them. Fails through `context` (DataError)
  // when the fields do not hold together.
  virtual void OnAfterRead(ReadContext& context) { (void)context; }

 protected:
  DataAsset() = default;

 private:
  std::string name_;
};

}  // namespace kestrin::engine
