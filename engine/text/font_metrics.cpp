/*
 * Reads font metrics by starting from the struct's defaults and overwriting one member at a time.
 */
#include "engine/text/font_metrics.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/utf8.h"

namespace kestrin::engine {

namespace {
// A missing member arrives as JSON null and so takes the fallback, while a number such as -1
// becomes 0.
float Length(const nlohmann::json& value, float fallback) {
  if (!value.is_number()) return fallback;
  double v = value.get<double>();
  return std::isfinite(v) && v > 0 ? static_cast<float>(v) : 0.f;
}
}  // namespace

FontMetrics FontMetrics::Parse(std::string_view json) {
  // With exceptions turned off, malformed text gives a discarded value, which is not an object, so
  // the check below catches syntax errors too.
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (!doc.is_object()) throw std::invalid_argument("font description is not a JSON object");
  FontMetrics m;
  m.ascent = Length(doc.value("ascent", nlohmann::json()), m.ascent);
  m.descent = Length(doc.value("descent", nlohmann::json()), m.descent);
  m.lineHeight = Length(doc.value("lineHeight", nlohmann::json()), m.lineHeight);
  m.defaultAdvance = Length(doc.value("defaultAdvance", nlohmann::json()), m.defaultAdvance);
  if (auto only = doc.find("onlyListed"); only != doc.end() && only->is_boolean()) m.onlyListed = only->get<bool>();
  if (auto glyphs = doc.find("glyphs"); glyphs != doc.end() && glyphs->is_object())
    for (auto& [key, value] : glyphs->items()) {
      std::u32string chars = DecodeUtf8(key);
      // Keys of zero or several code points are ignored. A listed glyph whose advance is not a
      // number gets 0, not defaultAdvance.
      if (chars.size() == 1) m.advances[chars[0]] = Length(value, 0);
    }
  return m;
}

}  // namespace kestrin::engine
