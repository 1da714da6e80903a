#pragma once
// The platform's name of a system language ("English", "ChineseSimplified").

#include "engine/core/system_language.h"

namespace kestrin::engine {

// "Unknown" for a value outside the enumeration.
const char* SystemLanguageName(SystemLanguage language);

}  // namespace kestrin::engine
