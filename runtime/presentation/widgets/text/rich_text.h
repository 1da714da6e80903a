#pragma once
// A text with inline icons: icon tags in the text become runs of no-break spaces, and
// after each layout the icons' places are handed to Lua, through the callback set with
// SetUpImageEvent, with a Lua companion class "RichLuaText" created for the component.
//
// Markup: "<icon id=ID ATTRIBUTES/>", ID a signed decimal 32-bit integer (anything else
// empties the whole text), ATTRIBUTES pairs key=value: "s" scale (both axes), "n" event
// name, "p" event parameter, "a" height anchor. Positions count code points; "\s" and
// "\w" are Unicode white space and word characters; matching is linear in the text.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/lua/fwd.h"
#include "engine/lua/value.h"
#include "engine/text/mesh_text.h"

namespace kestrin::runtime {

class RichTextImageInfo {
 public:
  int id = 0;
  engine::Vec2 size;
  engine::Vec2 position;
  int startVertex = 0;
  int vertexLength = 0;
  engine::Color color{};
  int line = 0;
  float heightAnchor = -1;
  float widthScale = 1;
  float heightScale = 1;
  std::optional<std::string> eventName;
  std::optional<std::string> eventParameter;

  // Applies one markup attribute; other keys are ignored.
  void SetValue(const std::string& key, const std::string& value);

  static void BindLua(engine::lua::State& lua);
};

class RichText final : public engine::MeshText {
  KESTRIN_OBJECT(RichText, engine::MeshText)

 public:
  static constexpr const char* NoBreakSpace = "\u00A0";
  static constexpr const char* LuaClassName = "RichLuaText";
  // Placeholders per icon are held to this many.
  static constexpr int kMaxPlaceholders = 1024;

  std::vector<RichTextImageInfo> imageInfoList;

  // Parses the icons out of `value` and gives the rest to the text.
  void SetText(const std::string& value);
  void SetUpImageEvent(std::function<void(const std::vector<RichTextImageInfo>&)> callback) {
    setupImageEvent_ = std::move(callback);
  }
  const engine::lua::Table& luaInstance() const { return luaInstance_; }

  static void BindLua(engine::lua::State& lua);

 protected:
  void Update() override;
  void OnDestroy() override;
  void GraphicUpdateComplete() override;

 private:
  void ParseIcons(std::string& value);
  void PlaceIcons();
  void BindLuaCompanion();

  bool isImageDirty_ = false;
  bool hasIcons_ = false;
  bool luaBound_ = false;
  int characterCount_ = 0;
  engine::lua::Table luaInstance_;
  std::function<void()> luaOnDestroy_;
  std::function<void(const std::vector<RichTextImageInfo>&)> setupImageEvent_;
};

}  // namespace kestrin::runtime
