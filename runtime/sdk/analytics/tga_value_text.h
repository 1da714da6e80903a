#pragma once
// The text form of a property value, as the bridges hand values to SDKs that take text.

#include <string>

#include "runtime/core/analytics/tga_value.h"

namespace kestrin::runtime {

// Texts as they are, "True"/"False", integers in decimal, doubles to 15 significant
// digits ("1" for 1.0), lists, dictionaries and date-times as compact JSON; null is "".
std::string TgaValueText(const TgaValue& value);

}  // namespace kestrin::runtime
