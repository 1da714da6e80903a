/*
 * Tracks where reading stands for error messages and resolves object ids. Objects are declared
 * while the tree is read and reference fixups run afterwards, so a reference may name an object
 * that appears later in the data.
 */
#include "engine/core/type_builder.h"

namespace kestrin::engine {

namespace {

std::string Join(std::vector<std::string>::const_iterator begin, std::vector<std::string>::const_iterator end) {
  std::string place;
  for (auto segment = begin; segment != end; ++segment) {
    // Indexes and segments with their own dot attach directly: "objects", "[2]", "components"
    // become "objects[2].components". Segments must not be empty, since front() is read.
    if (!place.empty() && segment->front() != '[' && segment->front() != '.') place += '.';
    place += *segment;
  }
  return place;
}

}  // namespace

std::string ReadContext::Place() const { return Join(places_.begin(), places_.end()); }

std::string ReadContext::AbridgedPlace(size_t first, size_t last) const {
  // With first = 1 and last = 1, "objects", "[2]", "components" become "objects ... components";
  // two segments leave nothing to cut.
  if (places_.size() <= first + last) return Place();
  return Join(places_.begin(), places_.begin() + first) + " ... " + Join(places_.end() - last, places_.end());
}

void ReadContext::Fail(std::string_view reason) const { FailAt(source_, Place(), reason); }

void ReadContext::FailAt(const std::string& source, const std::string& place, std::string_view reason) {
  std::string message = source;
  if (!place.empty()) message += ": " + place;
  message += ": ";
  message += reason;
  throw DataError(message);
}

void ReadContext::RunDeferred() {
  // Fixups may not add further fixups, but take the list first to be safe.
  auto deferred = std::move(deferred_);
  deferred_.clear();
  // A fixup that throws ends the loop, and the remaining ones are discarded.
  for (auto& fixup : deferred) fixup();
}

void ReadContext::Declare(const std::string& id, Object* object) {
  if (!ids_.emplace(id, Ref<Object>(object)).second) Fail("duplicate id '" + id + "'");
}

Object* ReadContext::Find(std::string_view id) const {
  auto it = ids_.find(std::string(id));
  return it == ids_.end() ? nullptr : it->second.Get();
}

}  // namespace kestrin::engine
