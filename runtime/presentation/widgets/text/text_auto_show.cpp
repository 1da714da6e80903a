/*
 * Reveals a text piece by piece. StartTyping decodes it into code points and, if it is longer than
 * one step, records where its "<" characters stand. Update then turns game time into steps, and
 * TypeNextStep moves the next slice into builder_, which Show encodes for the mesh. The progress
 * fields are reset together at every start, and SetIdle switches the component on for a reveal and
 * off again at its end.
 */
#include "runtime/presentation/widgets/text/text_auto_show.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/utf8.h"
#include "engine/lua/lua.h"
#include "engine/lua/math_stack.h"

namespace kestrin::runtime {

namespace lua = engine::lua;

const engine::TypeInfo& UiTextAutoShow::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<UiTextAutoShow>("Model.UiTextAutoShow");
  return type;
}

void UiTextAutoShow::SetUpInfo(float intervalTime, int charsPerStep) {
  intervalTime_ = intervalTime;
  // No progress per step would never end the reveal.
  charsPerStep_ = std::max(1, charsPerStep);
}

// Without a mesh nothing changes, so isIdle_ and the enabled state move together.
void UiTextAutoShow::SetIdle(bool idle, bool force) {
  if ((idle != isIdle_ || force) && textMesh_) {
    isIdle_ = idle;
    SetEnabled(!idle);
  }
}

void UiTextAutoShow::Awake() {
  isPlayAnimator = false;
  textMesh_ = GetComponent<engine::MeshText>();
  if (textMesh_) textMesh_->text = "";
  SetIdle(true, true);
}

void UiTextAutoShow::Show(const std::u32string& text) {
  if (textMesh_) textMesh_->text = engine::EncodeUtf8(text);
}

void UiTextAutoShow::StartTyping(const std::string& text) {
  elapsed_ = 0;
  shownLength_ = 0;
  fullText_ = engine::DecodeUtf8(text);
  builder_.clear();
  tagStarts_.clear();
  nextTag_ = 0;
  // A text that fits into one step appears at once, without switching the component on.
  if (static_cast<size_t>(charsPerStep_) >= fullText_.size()) {
    Show(fullText_);
    return;
  }
  SetIdle(false);
  Show(builder_);
  isPlayAnimator = true;
  for (size_t i = 0; i < fullText_.size(); ++i)
    if (fullText_[i] == U'<') tagStarts_.push_back(i);
}

bool UiTextAutoShow::TypeNextStep() {
  size_t start = shownLength_;
  size_t end = start + static_cast<size_t>(charsPerStep_);
  if (nextTag_ < tagStarts_.size() && tagStarts_[nextTag_] <= end) {
    // The closing ">" is looked for from end + 1: a tag that starts at end shows whole.
    size_t g = fullText_.find(U'>', end + 1);
    // With 3 characters a step, "ab<b>cd" has its tag at 2: end is 3, the ">" is found at 4, and
    // end becomes 3 + (4 - 2) + 1 = 6. "ab<b>c" appears: three characters and the tag.
    if (g != std::u32string::npos) end = end + (g - tagStarts_[nextTag_]) + 1;
    ++nextTag_;
  }
  size_t len = std::min(end, fullText_.size());
  if (len > start) builder_.append(fullText_, start, len - start);
  shownLength_ = std::max(shownLength_, len);
  Show(builder_);
  return shownLength_ >= fullText_.size();
}

void UiTextAutoShow::Update() {
  if (!isPlayAnimator) return;
  elapsed_ += static_cast<float>(engine::Engine::Current().time().deltaTime());
  // An interval of 0 (or less) takes one step a frame instead of looping for ever.
  bool stepPerFrame = !(intervalTime_ > 0);
  while (stepPerFrame || elapsed_ >= intervalTime_) {
    // The remainder is kept: 0.07 s at an interval of 0.03 gives two steps and leaves about 0.01
    // for the next frame.
    if (!stepPerFrame) elapsed_ -= intervalTime_;
    if (TypeNextStep()) {
      Stop();
      return;
    }
    if (stepPerFrame) return;
  }
}

void UiTextAutoShow::Stop() {
  if (!isPlayAnimator) return;
  isPlayAnimator = false;
  Show(fullText_);
  SetIdle(true);
}

void UiTextAutoShow::BindLua(lua::State& lua) {
  // The second SetUpInfo argument arrives as charsPerStep.
  lua::Class<UiTextAutoShow>(lua, "Model.UiTextAutoShow")
      .Base<engine::Behaviour>()
      .Field("isPlayAnimator", &UiTextAutoShow::isPlayAnimator)
      .Method("SetUpInfo", &UiTextAutoShow::SetUpInfo)
      .Params({"_intervalTime", "addFontSize"})
      .Method("PlayAnimator", &UiTextAutoShow::PlayAnimator)
      .Params({"text"})
      .Method("Stop", &UiTextAutoShow::Stop);
}

}  // namespace kestrin::runtime
