/*
 * Keeps two independent registries of animation shells, one list per group id and one flat list,
 * and draws random shells from the groups. AddSpine and RemoveSpine maintain the groups,
 * CacheSpineShell and UnCacheSpineShell the flat list, and neither pair touches the other's data.
 * Both registries hold references that may stop resolving, so the list query and the mass stop
 * look each one up and skip the empty ones.
 */
#include "runtime/presentation/spine/runtime_spine_group_component.h"

#include <algorithm>

#include "engine/lua/lua.h"
#include "runtime/presentation/spine/spine_shell.h"

namespace kestrin::runtime {

const engine::TypeInfo& RuntimeSpineGroupComponent::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<RuntimeSpineGroupComponent>("Kestrin.Runtime.RuntimeSpineGroupComponent");
  return type;
}

std::mt19937& RuntimeSpineGroupComponent::Random() {
  // Seeded from the random device on first use and shared by all callers; Seed replaces that state
  // to make the later picks repeatable.
  static std::mt19937 generator(std::random_device{}());
  return generator;
}

int RuntimeSpineGroupComponent::RandomIndex(int count) {
  // Returns without drawing, so a single choice does not advance the generator. It also keeps the
  // distribution's upper bound from falling below 0; a caller that indexes with the result must
  // rule out an empty list itself.
  if (count <= 1) return 0;
  return std::uniform_int_distribution<int>(0, count - 1)(Random());
}

bool RuntimeSpineGroupComponent::AddSpine(int groupId, SpineShell* spine) {
  if (groupId == 0 || !spine) return false;
  // Creates the group's list on first use. RemoveSpine leaves an emptied list in the map, which is
  // why GetOneSpinesByGroup tests for empty as well as for missing.
  auto& set = spinesByGroup_[groupId];
  if (std::find(set.begin(), set.end(), spine) != set.end()) return false;
  set.emplace_back(spine);
  return true;
}

bool RuntimeSpineGroupComponent::RemoveSpine(int groupId, SpineShell* spine) {
  if (groupId == 0 || !spine) return false;
  auto it = spinesByGroup_.find(groupId);
  if (it == spinesByGroup_.end()) return false;
  auto& set = it->second;
  auto at = std::find(set.begin(), set.end(), spine);
  if (at == set.end()) return false;
  set.erase(at);
  return true;
}

const RuntimeSpineGroupComponent::List& RuntimeSpineGroupComponent::GetSpinesByGroup(int groupId) {
  resultList_.clear();
  auto it = spinesByGroup_.find(groupId);
  if (it != spinesByGroup_.end())
    for (const auto& shell : it->second)
      if (SpineShell* live = shell.Get()) resultList_.push_back(live);
  return resultList_;
}

SpineShell* RuntimeSpineGroupComponent::GetOneSpinesByGroup(int groupId) {
  auto it = spinesByGroup_.find(groupId);
  if (it == spinesByGroup_.end() || it->second.empty()) return nullptr;
  // The draw is among the stored references, so the result is null when the one drawn no longer
  // resolves.
  return it->second[static_cast<size_t>(RandomIndex(static_cast<int>(it->second.size())))].Get();
}

const RuntimeSpineGroupComponent::List* RuntimeSpineGroupComponent::GetSpinesByGroup(int groupId, int number) {
  if (number <= 0) return nullptr;
  if (number == 1) {
    SpineShell* one = GetOneSpinesByGroup(groupId);
    if (!one) return nullptr;
    resultList_.assign(1, one);
    return &resultList_;
  }
  GetSpinesByGroup(groupId);
  int count = static_cast<int>(resultList_.size());
  // The whole group goes back in insertion order, without using the generator.
  if (number >= count) return &resultList_;
  // Shuffle the shorter side to the front: the shells kept, or the ones dropped.
  bool dropFront = count < 2 * number;
  // Of 10 shells with number 7, 10 < 14 holds, so k is 3 and the three shells drawn are erased,
  // leaving 7. With number 3, 10 < 6 fails, k is 3 and the three drawn are kept.
  int k = dropFront ? count - number : number;
  for (int i = 0; i < k; ++i) {
    // Draws from the slots not yet settled, i to count - 1, so no shell is picked twice and each
    // remaining one has the same chance.
    int j = i + RandomIndex(count - i);
    if (j != i) std::swap(resultList_[static_cast<size_t>(i)], resultList_[static_cast<size_t>(j)]);
  }
  if (dropFront)
    resultList_.erase(resultList_.begin(), resultList_.begin() + k);
  else
    resultList_.erase(resultList_.begin() + k, resultList_.end());
  return &resultList_;
}

void RuntimeSpineGroupComponent::CacheSpineShell(SpineShell* shell) {
  if (shell && std::find(allShells_.begin(), allShells_.end(), shell) == allShells_.end())
    allShells_.emplace_back(shell);
}

void RuntimeSpineGroupComponent::UnCacheSpineShell(SpineShell* shell) {
  std::erase_if(allShells_, [shell](const engine::Ref<SpineShell>& cached) { return cached == shell; });
}

void RuntimeSpineGroupComponent::DisposeAllCacheSpine() {
  // The loop runs over a list taken out of the member, so a change to allShells_ meanwhile cannot
  // disturb it. Afterwards a shell is reached again only once CacheSpineShell is called for it.
  auto shells = std::move(allShells_);
  allShells_.clear();
  for (const auto& shell : shells)
    if (SpineShell* live = shell.Get()) live->StopPlayTimer(true);
}

void RuntimeSpineGroupComponent::BindLua(engine::lua::State& lua) {
  using C = RuntimeSpineGroupComponent;
  engine::lua::Class<C>(lua, "Kestrin.Runtime.RuntimeSpineGroupComponent")
      .Base<KestrinComponent>()
      .Method("AddSpine", &C::AddSpine)
      .Params({"groupId", "spine"})
      .Method("RemoveSpine", &C::RemoveSpine)
      .Params({"groupId", "spine"})
      .Method("GetSpinesByGroup", [](C& self, int groupId) { return self.GetSpinesByGroup(groupId); })
      .Params({"groupId"})
      .Method("GetSpinesByGroup",
              [](C& self, int groupId, int number) -> std::optional<List> {
                // The scripts get a copy, which the next query does not overwrite; a null list
                // becomes an empty optional.
                const List* list = self.GetSpinesByGroup(groupId, number);
                return list ? std::optional<List>(*list) : std::nullopt;
              })
      .Params({"groupId", "number"})
      .Method("GetOneSpinesByGroup", &C::GetOneSpinesByGroup)
      .Params({"groupId"})
      .Method("CacheSpineShell", &C::CacheSpineShell)
      .Params({"ss"})
      .Method("UnCacheSpineShell", &C::UnCacheSpineShell)
      .Params({"ss"})
      .Method("DisposeAllCacheSpine", &C::DisposeAllCacheSpine);
}

}  // namespace kestrin::runtime
