#include "engine/ui/widgets.h"

#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/lua/binding.h"
#include "engine/lua/math_stack.h"

namespace kestrin::engine {

void Image::SetNativeSize() {
  if (auto* rect = dynamic_cast<RectTransform*>(transform())) rect->sizeDelta = nativeSize;
}

void ButtonClickedEvent::AddLuaListener(const lua::Function& listener) {
  if (!listener.IsValid()) return;
  int id = listeners_.Connect([listener] { listener.Call(); });
  luaListeners_.emplace_back(listener, id);
}

void ButtonClickedEvent::RemoveLuaListener(const lua::Function& listener) {
  for (auto it = luaListeners_.begin(); it != luaListeners_.end(); ++it) {
    if (!(it->first == listener)) continue;
    listeners_.Disconnect(it->second);
    luaListeners_.erase(it);
    return;
  }
}

void ButtonClickedEvent::RemoveAllListeners() {
  listeners_ = Signal<>();
  luaListeners_.clear();
}

bool Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  onClick.Invoke();
  return true;
}

const TypeInfo& Text::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Text>("Engine.UI.Text", [](TypeBuilder<Text>& t) {
    t.Field("text", &Text::text).Field("fontSize", &Text::fontSize);
  });
  return type;
}

const TypeInfo& Image::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Image>("Engine.UI.Image", [](TypeBuilder<Image>& t) {
    t.Field("sprite", &Image::sprite).Field("fillAmount", &Image::fillAmount).Field("nativeSize", &Image::nativeSize);
  });
  return type;
}

const TypeInfo& Button::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Button>("Engine.UI.Button", [](TypeBuilder<Button>& t) {
    t.Field("interactable", &Button::interactable);
  });
  return type;
}

const TypeInfo& Scrollbar::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Scrollbar>("Engine.UI.Scrollbar", [](TypeBuilder<Scrollbar>& t) {
    t.Field("value", &Scrollbar::value).Field("size", &Scrollbar::size).Field("interactable", &Scrollbar::interactable);
  });
  return type;
}

const TypeInfo& ScrollRect::StaticType() {
  static const TypeInfo type = TypeInfo::Make<ScrollRect>("Engine.UI.ScrollRect", [](TypeBuilder<ScrollRect>& t) {
    t.Field("normalizedPosition", &ScrollRect::normalizedPosition).Field("horizontal", &ScrollRect::horizontal).Field("vertical", &ScrollRect::vertical);
  });
  return type;
}

const TypeInfo& Toggle::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Toggle>("Engine.UI.Toggle", [](TypeBuilder<Toggle>& t) {
    t.Field("isOn", &Toggle::isOn).Field("interactable", &Toggle::interactable);
  });
  return type;
}

const TypeInfo& Slider::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Slider>("Engine.UI.Slider", [](TypeBuilder<Slider>& t) {
    t.Field("value", &Slider::value).Field("minValue", &Slider::minValue).Field("maxValue", &Slider::maxValue).Field("interactable", &Slider::interactable);
  });
  return type;
}

const TypeInfo& Dropdown::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Dropdown>("Engine.UI.Dropdown", [](TypeBuilder<Dropdown>& t) {
    t.Field("value", &Dropdown::value).Field("options", &Dropdown::options).Field("interactable", &Dropdown::interactable);
  });
  return type;
}

const TypeInfo& InputField::StaticType() {
  static const TypeInfo type = TypeInfo::Make<InputField>("Engine.UI.InputField", [](TypeBuilder<InputField>& t) {
    t.Field("text", &InputField::text).Field("characterLimit", &InputField::characterLimit).Field("interactable", &InputField::interactable);
  });
  return type;
}

void BindWidgets(lua::State& lua) {
  BindGraphic(lua);
  lua::Class<Text>(lua, "Engine.UI.Text").Base<Graphic>().Field("text", &Text::text).Field("fontSize", &Text::fontSize);
  lua::Class<Image>(lua, "Engine.UI.Image")
      .Base<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("fillAmount", &Image::fillAmount)
      .Method("SetNativeSize", &Image::SetNativeSize);
  lua::Class<Button>(lua, "Engine.UI.Button")
      .Base<Behaviour>()
      .Field("interactable", &Button::interactable)
      .Method("AddClickListener", [](Button& self, lua::Function listener) { self.onClick.AddLuaListener(listener); })
      .Method("RemoveClickListener",
              [](Button& self, lua::Function listener) { self.onClick.RemoveLuaListener(listener); })
      .Method("RemoveAllClickListeners", [](Button& self) { self.onClick.RemoveAllListeners(); })
      .Method("Click", &Button::Click);
  lua::Class<Scrollbar>(lua, "Engine.UI.Scrollbar")
      .Base<Behaviour>()
      .Field("value", &Scrollbar::value)
      .Field("size", &Scrollbar::size)
      .Field("interactable", &Scrollbar::interactable);
  lua::Class<ScrollRect>(lua, "Engine.UI.ScrollRect")
      .Base<Behaviour>()
      .Field("normalizedPosition", &ScrollRect::normalizedPosition)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical);
  lua::Class<Toggle>(lua, "Engine.UI.Toggle")
      .Base<Behaviour>()
      .Field("isOn", &Toggle::isOn)
      .Field("interactable", &Toggle::interactable);
  lua::Class<Slider>(lua, "Engine.UI.Slider")
      .Base<Behaviour>()
      .Field("value", &Slider::value)
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("interactable", &Slider::interactable);
  lua::Class<Dropdown>(lua, "Engine.UI.Dropdown")
      .Base<Behaviour>()
      .Field("value", &Dropdown::value)
      .Field("options", &Dropdown::options)
      .Field("interactable", &Dropdown::interactable);
  lua::Class<InputField>(lua, "Engine.UI.InputField")
      .Base<Behaviour>()
      .Field("text", &InputField::text)
      .Field("characterLimit", &InputField::characterLimit)
      .Field("interactable", &InputField::interactable);
}

}  // namespace kestrin::engine
