#include "mini_runtime/ui/mini_ui_component.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/lua/lua.h"
#include "engine/lua/math_stack.h"
#include "mini_runtime/core/mini_root.h"
#include "mini_runtime/ui/mini_ui_manager.h"

namespace kestrin::mini {

void SetCamerasEnabled(const std::vector<engine::Ref<engine::Camera>>& cameras, bool enabled, int index) {
  if (index == -1) {
    for (const auto& camera : cameras)
      if (engine::Camera* live = camera.Get()) live->SetEnabled(enabled);
    return;
  }
  if (index < 0 || static_cast<size_t>(index) >= cameras.size()) return;
  if (engine::Camera* live = cameras[static_cast<size_t>(index)].Get()) live->SetEnabled(enabled);
}

const engine::TypeInfo& MiniUIComponent::StaticType() {
  using U = MiniUIComponent;
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<U>("Kestrin.MiniRuntime.MiniUIComponent", [](engine::TypeBuilder<U>& t) {
        t.Field("m_ScreenUICameras", &U::m_ScreenUICameras)
            .Field("m_SceneUICameras", &U::m_SceneUICameras)
            .Field("m_ScreenUICanvas", &U::m_ScreenUICanvas)
            .Field("m_SceneUICanvas", &U::m_SceneUICanvas)
            .Field("m_ScreenDesignedResolution", &U::m_ScreenDesignedResolution)
            .Field("m_ScreenWidthHeightMatchValue", &U::m_ScreenWidthHeightMatchValue)
            .Field("m_DestroyMaxNumPerFrame", &U::m_DestroyMaxNumPerFrame)
            .Field("m_WaitingUIABPath", &U::m_WaitingUIABPath)
            .Field("m_WaitingUIAssetName", &U::m_WaitingUIAssetName)
            .Field("m_FloatWordsUIABPath", &U::m_FloatWordsUIABPath)
            .Field("m_FloatWordsUIAssetName", &U::m_FloatWordsUIAssetName)
            .Field("m_FloatWordsDuration", &U::m_FloatWordsDuration)
            .Field("m_CheckOrientationState", &U::m_CheckOrientationState);
      });
  return type;
}

int MiniUIComponent::AddCamera(std::vector<engine::Ref<engine::Camera>>& list, engine::Camera* camera) {
  if (!camera) return -1;
  int index = GetCameraIndex(list, camera);
  if (index >= 0) return index;
  list.emplace_back(camera);
  return static_cast<int>(list.size()) - 1;
}

bool MiniUIComponent::RemoveCamera(std::vector<engine::Ref<engine::Camera>>& list, engine::Camera* camera) {
  int index = GetCameraIndex(list, camera);
  return index >= 0 && RemoveCameraByIndex(list, index);
}

bool MiniUIComponent::RemoveCameraByIndex(std::vector<engine::Ref<engine::Camera>>& list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return false;
  list.erase(list.begin() + index);
  return true;
}

int MiniUIComponent::GetCameraIndex(const std::vector<engine::Ref<engine::Camera>>& list, engine::Camera* camera) {
  if (!camera) return -1;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].Get() == camera) return static_cast<int>(i);
  return -1;
}

engine::Camera* MiniUIComponent::GetCamera(const std::vector<engine::Ref<engine::Camera>>& list, int index) {
  return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].Get() : nullptr;
}

MiniUIComponent::MiniUIComponent() = default;
MiniUIComponent::~MiniUIComponent() = default;

void MiniUIComponent::Start() {
  MiniUIManager::Settings settings{
      m_ScreenUICanvas,  m_SceneUICanvas,      m_ScreenDesignedResolution, m_ScreenWidthHeightMatchValue,
      m_WaitingUIABPath, m_WaitingUIAssetName, m_FloatWordsUIABPath,       m_FloatWordsUIAssetName};
  auto manager =
      std::make_shared<MiniUIManager>(MiniRoot::Asset(), this, settings, m_DestroyMaxNumPerFrame, m_FloatWordsDuration);
  if (!manager->IsReady()) {
    engine::EngineLog::Error("MiniUIManager 无效。");
    return;
  }
  manager_ = std::move(manager);
}

void MiniUIComponent::Update() {
  if (manager_) manager_->Update();
}

std::optional<MiniUIInfo> MiniUIInfoFromLua(const engine::lua::Table& table) {
  if (!table.IsValid()) return std::nullopt;
  MiniUIInfo info;
  bool refused = false;
  auto integer = [&](const engine::lua::Value& v, int64_t low, int64_t high) -> int64_t {
    auto n = v.AsNumber();
    if (!n || std::floor(*n) != *n || *n < static_cast<double>(low) || *n > static_cast<double>(high)) {
      refused = true;
      return 0;
    }
    return static_cast<int64_t>(*n);
  };
  auto text = [&](const engine::lua::Value& v) {
    if (!v.IsString()) refused = true;
    return v.AsString().value_or("");
  };
  auto flag = [&](const engine::lua::Value& v) {
    if (!v.IsBoolean()) refused = true;
    return v.AsBool().value_or(false);
  };
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
  table.ForEach([&](const engine::lua::Value& key, const engine::lua::Value& value) {
    auto name = key.AsString();
    if (!name) return;
    if (!value.IsString() && !value.IsNumber() && !value.IsBoolean()) {
      refused = true;
      return;
    }
    if (*name == "UIType")
      info.UIType = static_cast<MiniUIType>(integer(value, 0, 255));
    else if (*name == "ABPath")
      info.ABPath = text(value);
    else if (*name == "AssetName")
      info.AssetName = text(value);
    else if (*name == "IsAppend")
      info.IsAppend = flag(value);
    else if (*name == "IsModal")
      info.IsModal = flag(value);
    else if (*name == "ZOrder")
      info.ZOrder = static_cast<int32_t>(integer(value, kMin, kMax));
    else if (*name == "Priority")
      info.Priority = static_cast<int32_t>(integer(value, kMin, kMax));
    else if (*name == "CloseOnEscapeKeyUp")
      info.CloseOnEscapeKeyUp = flag(value);
    else if (*name == "BlockingMask")
      info.SetBlockingMask(text(value));
    else if (*name == "BlockingObjects")
      info.BlockingObjects = static_cast<int32_t>(integer(value, kMin, kMax));
  });
  if (refused) return std::nullopt;
  return info;
}

void MiniUIComponent::SetScreenWidthHeightMatchValue(float value) {
  m_ScreenWidthHeightMatchValue = value;
  if (manager_) manager_->RefreshScreenMatchValue(value);
}

void MiniUIComponent::SetDestroyMaxNumPerFrame(int value) {
  m_DestroyMaxNumPerFrame = value;
  if (manager_) manager_->DestroyMaxNumPerFrame = value;
}

void MiniUIComponent::SetFloatWordsDuration(float value) {
  m_FloatWordsDuration = value;
  if (manager_) manager_->FloatWordsDuration = value;
}

void MiniUIComponent::SetScreenUICameraEnable(bool enabled, int index) {
  SetCamerasEnabled(m_ScreenUICameras, enabled, index);
}

void MiniUIComponent::SetSceneUICameraEnable(bool enabled, int index) {
  SetCamerasEnabled(m_SceneUICameras, enabled, index);
}

}  // namespace kestrin::mini
