/*
 * Finds icon markup in a text, loads the sprite each one names and lists it as an inline icon
 * under the markup's full string. Both forms run through one Parse, which differs by pattern,
 * field count and a resolver that turns the fields into a bundle path and asset name. SetText and
 * Start run the id form and then the path form. Loaded sprites are recorded so that OnDestroy can
 * hand them back to the asset component.
 */
#include "mini_runtime/media/text/mini_text_pic_mixed.h"

#include <charconv>
#include <optional>

#include "engine/assets/bundle_assets.h"
#include "engine/core/type_builder.h"
#include "engine/lua/lua.h"
#include "mini_runtime/assets/mini_asset_component.h"
#include "mini_runtime/core/mini_kestrin_components_group.h"
#include "mini_runtime/core/mini_root.h"
#include "mini_runtime/lua/mini_lua_component.h"
#include "runtime/presentation/widgets/text/markup_regex.h"

namespace kestrin::mini {

namespace {

// The separator group takes more than a decimal point, so "1x5" matches here and is turned away
// later by ParseFloat.
constexpr const char* kNumber = "((([0-9]\\d*)(.)([0-9]\\d*))|([0-9]\\d*))";

// Built once for the process: the id form, then the path form.
const runtime::MarkupRegex& FormRegex(int form) {
  static const runtime::MarkupRegex resDef(std::string("#__(?P<fname>[\\w]+)&") + kNumber + "&" + kNumber + "&" +
                                           kNumber + "__#");
  static const runtime::MarkupRegex detail(std::string("#__(([\\w]+/)*[\\w]+)&(?P<fname>[\\w]+)&") + kNumber + "&" +
                                           kNumber + "&" + kNumber + "__#");
  return form == 0 ? resDef : detail;
}

void RemoveAll(std::string& text, std::string_view what) {
  // Erasing pulls the following text back to `at`, so the search goes on from the same position.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

std::vector<std::string> Split(const std::string& text, char by) {
  // Empty fields are kept: n separators give n + 1 parts, which the field count test in Parse
  // relies on.
  std::vector<std::string> parts{""};
  for (char c : text) {
    if (c == by)
      parts.emplace_back();
    else
      parts.back().push_back(c);
  }
  return parts;
}

std::optional<float> ParseFloat(const std::string& text) {
  float value = 0;
  // Reads the same in every locale, and the fixed format takes no exponent. The end test below
  // refuses trailing characters, so "1.5a" gives no value.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

const engine::TypeInfo& MiniTextPicMixed::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<MiniTextPicMixed>("Kestrin.MiniRuntime.MiniTextPicMixed");
  return type;
}

void MiniTextPicMixed::SetText(const std::string& value) {
  text = value;
  ParseTextOnResDefFormat();
  ParseTextOnDetailFormat();
}

void MiniTextPicMixed::Start() {
  // Covers a text that was in place without passing through SetText. Markup already listed is
  // found by name and not loaded a second time.
  ParseTextOnResDefFormat();
  ParseTextOnDetailFormat();
}

void MiniTextPicMixed::OnDestroy() {
  IconText::OnDestroy();
  MiniAssetComponent* asset = MiniRoot::Asset();
  // The asset component may already be gone, in which case the references are just dropped.
  for (const engine::Ref<engine::Object>& sprite : loadedSprites_)
    if (asset && sprite) asset->UnloadAsset(sprite.Get(), {}, false);
  loadedSprites_.clear();
}

void MiniTextPicMixed::ParseTextOnResDefFormat() {
  if (!lua_) lua_ = MiniKestrinComponentsGroup::GetComponent<MiniLuaComponent>();
  MiniLuaComponent* lua = lua_.Get();
  if (!lua) return;
  // Four fields: the id, then scale, x and y. The resolver runs once per matching markup, and an
  // empty result skips that markup alone.
  Parse(0, 4, [lua](const std::vector<std::string>& parts) -> std::optional<Where> {
    const engine::lua::Function& resolve = lua->LuaGetResDefInfoEventDelegate();
    if (!resolve.IsValid()) return std::nullopt;
    engine::lua::Value info = resolve.Call<engine::lua::Value>(parts[0]);
    if (!info.IsTable()) return std::nullopt;
    engine::lua::Table table(info);
    return Where{table.Get(std::string("ABPath")).AsString().value_or(""),
                 table.Get(std::string("AssetName")).AsString().value_or("")};
  });
}

void MiniTextPicMixed::ParseTextOnDetailFormat() {
  // The fields already hold the path and the name, so this form works without the Lua host.
  Parse(1, 5, [](const std::vector<std::string>& parts) -> std::optional<Where> { return Where{parts[0], parts[1]}; });
}

template <class Resolve>
void MiniTextPicMixed::Parse(int form, size_t partCount, Resolve resolve) {
  // New icons are added to a copy of the list, which replaces the original once the whole text has
  // been read; earlier entries carry over.
  std::vector<engine::InlineIcon> working = inlineSprites;
  const std::string source = text;
  const runtime::MarkupRegex& re = FormRegex(form);
  runtime::MarkupRegex::Match match;
  // A match contains its markers and so is not empty, which means `from` moves forward each time,
  // also when a markup is skipped by `continue`.
  for (size_t from = 0; re.Find(source, from, source.size(), match); from = match.end) {
    const std::string whole = source.substr(match.begin, match.end - match.begin);
    std::string fields = whole;
    RemoveAll(fields, "#__");
    RemoveAll(fields, "__#");
    const std::vector<std::string> parts = Split(fields, '&');
    // "#__12&1.5&4&0__#" is stripped to "12&1.5&4&0" and splits into four parts.
    if (parts.size() != partCount) continue;
    std::optional<Where> where = resolve(parts);
    if (!where) continue;
    // The numbers are the last three fields in both forms, so they are counted from the end:
    // indices 1 to 3 of four parts, 2 to 4 of five.
    std::optional<float> scale = ParseFloat(parts[partCount - 3]), x = ParseFloat(parts[partCount - 2]),
                         y = ParseFloat(parts[partCount - 1]);
    if (!scale || !x || !y) continue;
    AddIconSprite(working, whole, *where, *scale, *x, *y);
  }
  inlineSprites = std::move(working);
}

// Returns true for a markup already listed, before any load, so repeated markup takes one load and
// needs one release.
bool MiniTextPicMixed::AddIconSprite(std::vector<engine::InlineIcon>& icons, const std::string& name,
                                     const Where& where, float scale, float x, float y) {
  for (const engine::InlineIcon& icon : icons)
    if (icon.name == name) return true;
  MiniAssetComponent* asset = MiniRoot::Asset();
  engine::Object* loaded = asset ? asset->LoadAssetSync("Sprite", where.abPath, where.assetName) : nullptr;
  auto* sprite = dynamic_cast<engine::Sprite*>(loaded);
  if (!sprite) {
    // An asset that is not a sprite never enters `loadedSprites_`, so OnDestroy would not release
    // it; it is given back here.
    if (loaded) asset->UnloadAsset(loaded, {}, false);
    return false;
  }
  loadedSprites_.emplace_back(sprite);
  icons.push_back({name, sprite, {x, y}, {scale, scale}});
  return true;
}

void MiniTextPicMixed::BindLua(engine::lua::State& lua) {
  using T = MiniTextPicMixed;
  // Assigning `text` from Lua goes through SetText, so its icons are read at once; writing the
  // field directly would skip that.
  engine::lua::Class<T>(lua, "Kestrin.MiniRuntime.MiniTextPicMixed")
      .Base<engine::Text>()
      .Property(
          "text", [](T& self) { return self.text; }, [](T& self, const std::string& value) { self.SetText(value); })
      .Method("ParseTextOnResDefFormat", &T::ParseTextOnResDefFormat)
      .Method("ParseTextOnDetailFormat", &T::ParseTextOnDetailFormat);
}

}  // namespace kestrin::mini
