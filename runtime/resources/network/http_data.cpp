#include "runtime/resources/network/http_data.h"

#include <memory>

#include "engine/assets/bundle_assets.h"
#include "engine/assets/image_decoder.h"
#include "engine/lua/lua.h"
#include "runtime/core/crypto/byte_view.h"
#include "runtime/core/crypto/converter.h"
#include "runtime/core/log/log.h"

namespace kestrin::runtime {

void HttpData::SetData(std::optional<std::string> data) {
  data_ = std::move(data);
  text_.clear();
  hasText_ = false;
  texture_.reset();
  triedTexture_ = false;
}

const std::string& HttpData::DataAsText() {
  if (!hasText_) {
    text_ = data_ ? Converter::GetString(AsBytes(*data_)) : std::string();
    hasText_ = !text_.empty();
  }
  return text_;
}

std::shared_ptr<engine::Texture2D> HttpData::DataAsTexture2D() {
  if (triedTexture_ || !data_) return texture_;
  // Tried once: a body that is no image stays none without a warning on every read.
  triedTexture_ = true;
  std::string error;
  if (std::optional<engine::DecodedImage> image = engine::DecodeImage(*data_, &error))
    texture_ = engine::Texture2D::FromImage("", *image);
  else
    Log::Warning("HttpData: the body is no texture: " + error);
  return texture_;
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
      .Params({"data"})
      .Property("DataAsText", [](HttpData& self) { return self.DataAsText(); })
      .Property("DataAsTexture2D", [](HttpData& self) { return self.DataAsTexture2D(); });
}

}  // namespace kestrin::runtime
