#pragma once
// The skeletal-animation shells (Root.SpineGroup): the visible ones by group, so that the
// scripts can animate a random few, and every live one for a mass stop. Sets keep their
// insertion order; random picks use one seedable generator. Every query returns the same
// result list, which the next query overwrites.

#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "runtime/core/components/kestrin_component.h"

namespace kestrin::runtime {

class SpineShell;

class RuntimeSpineGroupComponent : public KestrinComponent {
  KESTRIN_OBJECT(RuntimeSpineGroupComponent, KestrinComponent)

 public:
  using List = std::vector<SpineShell*>;

  bool AddSpine(int groupId, SpineShell* spine);
  bool RemoveSpine(int groupId, SpineShell* spine);
  const List& GetSpinesByGroup(int groupId);
  // `number` distinct random shells of the group (all when it has no more); null for a
  // number of 0 or less, and for 1 when the group is empty.
  const List* GetSpinesByGroup(int groupId, int number);
  SpineShell* GetOneSpinesByGroup(int groupId);
  void CacheSpineShell(SpineShell* shell);
  void UnCacheSpineShell(SpineShell* shell);
  // Drops every cached shell's timer and callback and empties the cache.
  void DisposeAllCacheSpine();
  size_t CachedCount() const { return allShells_.size(); }

  // The generator of every pick of the shells and their groups.
  static std::mt19937& Random();
  static void Seed(uint32_t seed) { Random().seed(seed); }
  static int RandomIndex(int count);

  static void BindLua(engine::lua::State& lua);

 private:
  std::map<int, std::vector<engine::Ref<SpineShell>>> spinesByGroup_;
  List resultList_;
  std::vector<engine::Ref<SpineShell>> allShells_;
};

}  // namespace kestrin::runtime
