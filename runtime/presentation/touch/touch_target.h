#pragma once
// Markers of the 2D scene's touchable objects and of overlay UI.

#include <string>

#include "engine/core/component.h"
#include "engine/lua/fwd.h"
#include "engine/lua/value.h"

namespace kestrin::runtime {

// A touchable scene object. The scripts own the meaning of Type, Sid, Tid and Ext.
class TouchTarget final : public engine::Behaviour {
  KESTRIN_OBJECT(TouchTarget, engine::Behaviour)

 public:
  // "Type" to the scripts and in data (the name Type is the engine's run-time type).
  int TargetType = 0;
  std::string Sid;
  int Tid = 0;
  // Any value of the scripts; not serialised.
  engine::lua::Value Ext;
  bool draggable = false;
  // Transparent to picking (and its parents are not searched past it).
  bool ignore = false;
  // The scripts refused the drag of the current gesture.
  bool cantDragByLogicCache = false;

  std::string ToString() const;
  static void BindLua(engine::lua::State& lua);
};

// Overlay UI in the scene; CantPushUI stops the camera's edge push over it.
class TouchOverlayUI final : public engine::Behaviour {
  KESTRIN_OBJECT(TouchOverlayUI, engine::Behaviour)

 public:
  bool CantPushUI = false;

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
