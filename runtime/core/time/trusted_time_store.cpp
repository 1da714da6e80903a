/*
 * Passes each stamp operation on to the persist component, which is looked up anew on every call,
 * so no pointer to it is kept in between. Without the component, reads give the default and writes
 * do nothing. Store only hands the text over; Save must follow it.
 */
#include "runtime/core/time/trusted_time_store.h"

#include <exception>

#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/persist/persist_component.h"

namespace kestrin::runtime {
namespace {

constexpr PersistWayType kWay = PersistWayType::PlayerPrefs;

PersistComponent* Persist() { return KestrinComponentsGroup::GetComponent<PersistComponent>(); }

const std::string& Group() {
  static const std::string group(PersistTrustedTimeStore::kGroup);
  return group;
}

}  // namespace

bool PersistTrustedTimeStore::Has(std::string_view item) const {
  PersistComponent* persist = Persist();
  return persist && persist->HasItem(kWay, Group(), std::string(item));
}

std::optional<std::string> PersistTrustedTimeStore::Load(std::string_view item, std::string_view defaultValue) const {
  PersistComponent* persist = Persist();
  std::string fallback(defaultValue);
  if (!persist) return fallback;
  try {
    // An unset result becomes the fallback here, so nullopt stays reserved for a stored value
    // whose read threw, and a caller can tell a missing item from an unreadable one.
    return persist->GetString(kWay, Group(), std::string(item), fallback).value_or(fallback);
  } catch (const std::exception&) {
    // A value that no longer deciphers; the preference store has warned about it.
    return std::nullopt;
  }
}

void PersistTrustedTimeStore::Store(std::string_view item, std::string_view value) {
  if (PersistComponent* persist = Persist()) persist->SetString(kWay, Group(), std::string(item), std::string(value));
}

void PersistTrustedTimeStore::Save() {
  if (PersistComponent* persist = Persist()) persist->Save(kWay, Group());
}

}  // namespace kestrin::runtime
