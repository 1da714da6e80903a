#pragma once
// The framework panels' texts: the localisation component's default text of a key in
// its current language. None when the component is missing, the language is not chosen
// yet, or the key has no text; the panel then keeps what its template shows.

#include <optional>
#include <string>

namespace kestrin::runtime {

std::optional<std::string> PanelText(const std::string& key);

// Sets the text of a text widget (any type with a `text` member) when both exist.
template <class Widget>
void ShowPanelText(Widget* widget, const std::string& key) {
  if (!widget) return;
  if (std::optional<std::string> text = PanelText(key)) widget->text = *text;
}

}  // namespace kestrin::runtime
