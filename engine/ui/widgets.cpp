#include "engine/ui/widgets.h"

#include "engine/core/type_builder.h"
#include "engine/lua/binding.h"
#include "engine/lua/math_stack.h"

namespace kestrin::engine {

const TypeInfo& Text::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Text>("Engine.UI.Text", [](TypeBuilder<Text>& t) {
    t.Field("text", &Text::text).Field("fontSize", &Text::fontSize).Field("color", &Text::color).Field("raycastTarget", &Text::raycastTarget);
  });
  return type;
}

const TypeInfo& Image::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Image>("Engine.UI.Image", [](TypeBuilder<Image>& t) {
    t.Field("sprite", &Image::sprite).Field("color", &Image::color).Field("fillAmount", &Image::fillAmount).Field("raycastTarget", &Image::raycastTarget);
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
  lua::Class<Text>(lua, "Engine.UI.Text")
      .Base<Behaviour>()
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("color", &Text::color)
      .Field("raycastTarget", &Text::raycastTarget);
  lua::Class<Image>(lua, "Engine.UI.Image")
      .Base<Behaviour>()
      .Field("sprite", &Image::sprite)
      .Field("color", &Image::color)
      .Field("fillAmount", &Image::fillAmount)
      .Field("raycastTarget", &Image::raycastTarget);
  lua::Class<Button>(lua, "Engine.UI.Button")
      .Base<Behaviour>()
      .Field("interactable", &Button::interactable);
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
