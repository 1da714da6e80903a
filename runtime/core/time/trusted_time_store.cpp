#include "runtime/core/time/trusted_time_store.h"

#include "engine/core/engine.h"
#include "engine/io/preference_store.h"

namespace kestrin::runtime {
namespace {

engine::PreferenceStore& Preferences() { return engine::Engine::Current().preferences(); }

std::string KeyOf(std::string_view item) {
  std::string key(PreferenceTrustedTimeStore::kGroup);
  key += '_';
  key += item;
  return key;
}

}  // namespace

bool PreferenceTrustedTimeStore::Has(std::string_view item) const { return Preferences().HasKey(KeyOf(item)); }

std::string PreferenceTrustedTimeStore::Load(std::string_view item, std::string_view defaultValue) const {
  return Preferences().GetString(KeyOf(item), std::string(defaultValue));
}

void PreferenceTrustedTimeStore::Store(std::string_view item, std::string_view value) {
  Preferences().SetString(KeyOf(item), std::string(value));
}

void PreferenceTrustedTimeStore::Save() { Preferences().Save(); }

}  // namespace kestrin::runtime
