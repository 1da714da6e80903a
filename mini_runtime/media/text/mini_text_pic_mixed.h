#pragma once
// A mini rich text whose icon markup becomes inline icons. An icon is written
// "#__" fields joined by "&" "__#", in one of two forms:
//   id form    #__ID&SCALE&X&Y__#               ID resolved to a bundle path and asset name
//                                               by the Lua global
//                                               "mini_get_res_def_info_callback"
//   path form  #__A/B/C&NAME&SCALE&X&Y__#      the sprite NAME of the bundle path A/B/C
// IDs, names and path segments are runs of word characters (letters of any script, marks,
// digits, connectors); numbers are unsigned, written 1 or 1.5. The icon entry is named by
// the whole markup, so identical markups share one entry and one load. Markup that does
// not match, whose id the scripts answer with nil, whose numbers do not read, or whose
// sprite does not load stays plain text; the rest of the text is still read. Entries are
// kept while the control lives, and the sprites it loaded are released when it goes.

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/lua/fwd.h"
#include "engine/ui/icon_text.h"

namespace kestrin::mini {

class MiniLuaComponent;

class MiniTextPicMixed final : public engine::IconText {
  KESTRIN_OBJECT(MiniTextPicMixed, engine::IconText)

 public:
  // Sets the text, then reads the id form, then the path form.
  void SetText(const std::string& value);
  // Without the mini Lua host, or its callback, nothing happens.
  void ParseTextOnResDefFormat();
  void ParseTextOnDetailFormat();
  // One element per sprite loaded.
  size_t LoadedSpriteCount() const { return loadedSprites_.size(); }

  static void BindLua(engine::lua::State& lua);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  struct Where {
    std::string abPath, assetName;
  };
  // Reads every markup of `form` with `parts` fields; `resolve` gives the sprite's place
  // from the fields, false to skip the markup.
  template <class Resolve>
  void Parse(int form, size_t parts, Resolve resolve);
  bool AddIconSprite(std::vector<engine::InlineIcon>& icons, const std::string& name, const Where& where, float scale,
                     float x, float y);

  engine::Ref<MiniLuaComponent> lua_;
  std::vector<engine::Ref<engine::Object>> loadedSprites_;
};

}  // namespace kestrin::mini
