#include "runtime/resources/network/http_data.h"

#include <memory>

#include "engine/lua/lua.h"
#include "runtime/core/crypto/byte_view.h"
#include "runtime/core/crypto/converter.h"

namespace kestrin::runtime {

void HttpData::SetData(std::optional<std::string> data) {
  data_ = std::move(data);
  text_.clear();
  hasText_ = false;
}

const std::string& HttpData::DataAsText() {
  if (!hasText_) {
    text_ = data_ ? Converter::GetString(AsBytes(*data_)) : std::string();
    hasText_ = !text_.empty();
  }
  return text_;
}

void HttpData::BindLua(engine::lua::State& lua) {
  engine::lua::Class<HttpData>(lua, "Kestrin.Runtime.HttpData")
      .Field("Code", &HttpData::Code)
      .Field("IsSuccess", &HttpData::IsSuccess)
      .Field("IsError", &HttpData::IsError)
      .Field("IsNetError", &HttpData::IsNetError)
      .Field("ServerTime", &HttpData::ServerTime)
      .Property("Data", [](HttpData& self) { return self.Data(); })
      .Method("SetData", [](HttpData& self, std::optional<std::string> data) { self.SetData(std::move(data)); })
      .Property("DataAsText", [](HttpData& self) { return self.DataAsText(); });
}

}  // namespace kestrin::runtime
