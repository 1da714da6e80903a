/*
 * Shows icons inside a text by replacing each icon tag with a run of no-break spaces and later
 * working out where that run was laid out. SetText parses the tags and records one info per icon;
 * once the graphic update completes, PlaceIcons turns the character indices into positions and
 * marks the list dirty. The next Update hands the list to the image callback. The first graphic
 * update with icons also creates a Lua companion object, whose OnDestroy function runs when this
 * component is destroyed.
 */
#include "runtime/presentation/widgets/text/rich_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/lua/lua.h"
#include "engine/lua/math_stack.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/log/log.h"
#include "runtime/lua/lua_component.h"
#include "runtime/lua/lua_instance_table.h"
#include "runtime/presentation/widgets/text/markup_regex.h"

namespace kestrin::runtime {

namespace lua = engine::lua;

namespace {

// Compiled on first use and shared by all texts. Group 1 is the id, group 2 the remaining
// attributes up to the closing slash.
const MarkupRegex& IconRegex() {
  static const MarkupRegex re(R"(<icon id=([^>\s]+)([^>]*)/>)");
  return re;
}
const MarkupRegex& AttributeRegex() {
  static const MarkupRegex re(R"((\w+)=([^\s]+))");
  return re;
}
const MarkupRegex& OpenTagRegex() {
  static const MarkupRegex re(R"(<(\w+)=([^\s]{1,8})>)");
  return re;
}
const MarkupRegex& CloseTagRegex() {
  static const MarkupRegex re(R"(</(\w+)>)");
  return re;
}

// A float written without locale; 0 when it does not parse whole.
float ParseFloat(std::string_view s) {
  // from_chars takes no leading plus sign, so "+1" gives 0, as does "1.5x". It does accept "inf"
  // and "nan", which is why ParseIcons checks its width for finiteness.
  float value = 0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  return error == std::errc() && end == s.data() + s.size() ? value : 0.f;
}

// A signed decimal 32-bit integer, whole.
std::optional<int> ParseId(std::string_view s) {
  // from_chars rejects a plus sign, so it is removed first. "+7" gives 7; "12a", an empty string
  // and "3000000000" give no id.
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  int value = 0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// The total code-point length of a pattern's matches in a growing text, scanned once:
// what lies before `end` is final, and no match reaches across a run of placeholders.
struct PrefixMatches {
  const MarkupRegex& re;
  size_t scanned = 0;
  long length = 0;
  void AdvanceTo(std::string_view text, size_t end) {
    MarkupRegex::Match m;
    while (scanned < end && re.Find(text, scanned, end, m)) {
      length += static_cast<long>(CodePoints(text, m.begin, m.end));
      // Stepping one further after an empty match keeps the loop from finding the same place for
      // ever.
      scanned = m.end > m.begin ? m.end : m.end + 1;
    }
    scanned = std::max(scanned, end);
  }
};

}  // namespace

// Unknown keys are ignored. A number that does not parse is stored as 0, not left at its earlier
// value.
void RichTextImageInfo::SetValue(const std::string& key, const std::string& value) {
  if (key == "s")
    widthScale = heightScale = ParseFloat(value);
  else if (key == "n")
    eventName = value;
  else if (key == "p")
    eventParameter = value;
  else if (key == "a")
    heightAnchor = ParseFloat(value);
}

void RichTextImageInfo::BindLua(lua::State& lua) {
  lua::Class<RichTextImageInfo>(lua, "RichTextImageInfo")
      .Field("id", &RichTextImageInfo::id)
      .Field("size", &RichTextImageInfo::size)
      .Field("position", &RichTextImageInfo::position)
      .Field("startVertex", &RichTextImageInfo::startVertex)
      .Field("vertexLength", &RichTextImageInfo::vertexLength)
      .Field("color", &RichTextImageInfo::color)
      .Field("line", &RichTextImageInfo::line)
      .Field("heightAnchor", &RichTextImageInfo::heightAnchor)
      .Field("widthScale", &RichTextImageInfo::widthScale)
      .Field("heightScale", &RichTextImageInfo::heightScale)
      .Field("eventName", &RichTextImageInfo::eventName)
      .Field("eventParameter", &RichTextImageInfo::eventParameter)
      .Method("SetValue", &RichTextImageInfo::SetValue)
      .Params({"key", "value"});
}

const engine::TypeInfo& RichText::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<RichText>("RichText");
  return type;
}

// Works on a copy, and `text` keeps the previous string until parsing is done, so the measurements
// in ParseIcons run before the new text is in place.
void RichText::SetText(const std::string& value) {
  std::string changed = value;
  ParseIcons(changed);
  text = std::move(changed);
}

void RichText::ParseIcons(std::string& value) {
  engine::Vec2 preferred = GetPreferredValues();
  float aWidth = GetPreferredValues("a", preferred.x, preferred.y).x;
  float unit = fontSize / pixelsPerUnit();
  imageInfoList.clear();

  std::string out;
  out.reserve(value.size());
  PrefixMatches closes{CloseTagRegex()}, opens{OpenTagRegex()};
  size_t scan = 0;
  MarkupRegex::Match tag;
  bool emptied = false;
  while (IconRegex().Find(value, scan, value.size(), tag)) {
    out.append(value, scan, tag.begin - scan);
    std::optional<int> id = ParseId(tag.groups[0]);
    // One id that is not a whole 32-bit integer empties the entire text, not just its own tag.
    if (!id) {
      emptied = true;
      break;
    }
    RichTextImageInfo info;
    info.id = *id;
    std::string_view attributes = tag.groups[1];
    MarkupRegex::Match pair;
    // The pattern needs at least a key, an equals sign and a value, so `at` moves forward on every
    // round. Values end at white space and so cannot contain any.
    for (size_t at = 0; AttributeRegex().Find(attributes, at, attributes.size(), pair); at = pair.end)
      info.SetValue(std::string(pair.groups[0]), std::string(pair.groups[1]));
    info.size = {unit * info.widthScale, unit * info.heightScale};
    // Both counters must catch up with the output before the start index is computed, and before
    // this icon's placeholders are added.
    closes.AdvanceTo(out, out.size());
    opens.AdvanceTo(out, out.size());
    long position = static_cast<long>(CodePoints(out, 0, out.size()));
    // The index counts characters without their tags. After "Hi ", a colour tag of 15 characters,
    // "x" and a closing tag of 8, 27 - 23 gives 4. Placeholders of earlier icons are in the output
    // and so are counted.
    long start = position - closes.length - opens.length;
    info.startVertex =
        static_cast<int>(std::clamp<long>(start, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    // An icon 36 wide beside an "a" 18 wide gets 36 / 18 * 2 + 2 = 6 placeholders.
    double n = static_cast<double>(info.size.x) / aWidth * 2 + 2;
    // The negated test also catches a NaN width. The upper limit below keeps a huge scale from
    // building a huge string.
    if (!(aWidth > 0) || !std::isfinite(n)) n = 2;
    info.vertexLength = static_cast<int>(std::clamp(std::ceil(n), 1.0, static_cast<double>(kMaxPlaceholders)));
    for (int i = 0; i < info.vertexLength; ++i) out.append(NoBreakSpace);
    imageInfoList.push_back(std::move(info));
    scan = tag.end;
  }
  if (emptied) {
    out.clear();
  } else {
    // Adds what follows the last tag; a text without icon tags is copied whole.
    out.append(value, scan, std::string::npos);
  }
  value = std::move(out);

  bool has = !imageInfoList.empty();
  if (has != hasIcons_) {
    // When the icons disappear, PlaceIcons no longer runs, so the flag is raised here to let
    // Update deliver the empty list once.
    if (hasIcons_) isImageDirty_ = true;
    hasIcons_ = has;
  }
}

void RichText::GraphicUpdateComplete() {
  MeshText::GraphicUpdateComplete();
  if (!hasIcons_) return;
  if (!luaBound_) BindLuaCompanion();
  PlaceIcons();
}

// Infos whose start lies outside the laid-out characters are dropped for good; only another parse
// brings them back. An empty layout returns before that and leaves the list alone.
void RichText::PlaceIcons() {
  const engine::TextInfo& info = textInfo();
  characterCount_ = info.characterCount;
  if (characterCount_ == 0) return;
  float hgt = flexibleHeight();
  std::erase_if(imageInfoList,
                [&](const RichTextImageInfo& r) { return r.startVertex < 0 || r.startVertex >= characterCount_; });
  int tableSize = static_cast<int>(info.characterInfo.size());
  for (RichTextImageInfo& r : imageInfoList) {
    const engine::TextCharacterInfo& first = info.characterInfo[static_cast<size_t>(r.startVertex)];
    // The run may reach past the character table, so its last index is held to the final entry.
    int lastIndex =
        static_cast<int>(std::min<long>(static_cast<long>(r.startVertex) + r.vertexLength - 1, tableSize - 1));
    const engine::TextCharacterInfo& last = info.characterInfo[static_cast<size_t>(lastIndex)];
    float x, yb;
    if (first.lineNumber == last.lineNumber) {
      x = (first.topLeft.x + last.bottomRight.x) * 0.5f;
      yb = last.bottomRight.y;
    } else {
      // When the run wraps, its last character is on another line, so the width is estimated from
      // the first one: left edge 10, width 5 and 6 placeholders put the centre at 25.
      x = first.topLeft.x + (first.topRight.x - first.topLeft.x) * static_cast<float>(r.vertexLength) * 0.5f;
      yb = first.bottomLeft.y;
    }
    float y = first.pointSize * first.scale * 0.5f + (first.topLeft.y + yb) * 0.5f;
    // An anchor of -1 means no shift, and 0.5 gives none either. With a flexible height of 60 and
    // an icon 36 high, 1 moves it up by 12 and 0 down by 12.
    if (r.heightAnchor != -1) y += (r.heightAnchor - 0.5f) * (hgt - r.size.y);
    r.position = {x, y};
    r.color = {1, 1, 1, 1};
  }
  isImageDirty_ = true;
}

void RichText::Update() {
  if (!isImageDirty_) return;
  // Cleared before the call, so a callback that makes the list dirty again is served by the next
  // Update.
  isImageDirty_ = false;
  if (setupImageEvent_) setupImageEvent_(imageInfoList);
}

void RichText::BindLuaCompanion() {
  // Set before anything can fail, so creation is attempted only once per component.
  luaBound_ = true;
  auto* luaComponent = KestrinComponentsGroup::GetComponent<LuaComponent>();
  if (!luaComponent) return;
  lua::State* env = luaComponent->Env();
  if (!env) return;
  lua::Function create = luaComponent->LuaCreateLuaClassFromCSEventDelegate;
  if (!create.IsValid()) {
    Log::Fatal("LuaCreateLuaClassFromCSEventDelegate 无效。");
    return;
  }
  lua::Table instance = NewLuaInstanceTable(*env);
  // Stored before the create call, so the Lua side can already reach this component while its
  // class is being set up.
  instance.RawSet(std::string("cs"), static_cast<RichText*>(this));
  engine::Ref<RichText> self(this);
  create.Call(instance, std::string(LuaClassName));
  // The Lua call may destroy this component; after that no member may be touched.
  if (!self) return;
  lua::Value onDestroy = instance.Get(std::string("OnDestroy"));
  if (onDestroy.IsFunction()) {
    lua::Function f(onDestroy);
    luaOnDestroy_ = [f] { f.Call(); };
  }
  luaInstance_ = instance;
}

void RichText::OnDestroy() {
  MeshText::OnDestroy();
  if (luaOnDestroy_) {
    // Moved out and cleared before the call, so a nested OnDestroy cannot run it twice. The table
    // is released only afterwards.
    auto call = std::move(luaOnDestroy_);
    luaOnDestroy_ = nullptr;
    call();
  }
  luaInstance_ = lua::Table();
}

void RichText::BindLua(lua::State& lua) {
  RichTextImageInfo::BindLua(lua);
  using Infos = std::vector<std::shared_ptr<RichTextImageInfo>>;
  // Lua receives shared copies, so its changes do not reach imageInfoList and its objects outlive
  // the next parse.
  auto copies = [](const std::vector<RichTextImageInfo>& list) {
    Infos out;
    for (const auto& info : list) out.push_back(std::make_shared<RichTextImageInfo>(info));
    return out;
  };
  // Assigning `text` from Lua goes through SetText, so icon tags are parsed there too.
  lua::Class<RichText>(lua, "RichText")
      .Base<engine::MeshText>()
      .Property(
          "text", [](RichText& t) { return t.text; }, [](RichText& t, const std::string& v) { t.SetText(v); })
      .Property("imageInfoList", [copies](RichText& t) { return copies(t.imageInfoList); })
      .Method("SetUpImageEvent",
              [copies](RichText& t, std::function<void(Infos)> callback) {
                // A nil callback removes the current one instead of wrapping an empty function
                // that would fail when called.
                if (!callback) return t.SetUpImageEvent(nullptr);
                t.SetUpImageEvent(
                    [callback, copies](const std::vector<RichTextImageInfo>& list) { callback(copies(list)); });
              })
      .Params({"setupImageEvent"})
      .Constant("LuaClassName", std::string(LuaClassName));
}

}  // namespace kestrin::runtime
