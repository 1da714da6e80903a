/*
 * Binds the sound parameters and the play error codes to Lua, so that scripts can build a
 * parameter object, set its fields and tell failures apart by name.
 */
#include "mini_runtime/media/sound/mini_play_sound_params.h"

#include "engine/lua/lua.h"

namespace kestrin::mini {

void MiniPlaySoundParams::BindLua(engine::lua::State& lua) {
  using P = MiniPlaySoundParams;
  // New and Create do the same: each call makes a fresh object holding the header's defaults, for
  // example volume 1, pitch 1 and maximum distance 100. The object is held by shared_ptr, so it
  // lives as long as its last holder, on either side of the binding.
  engine::lua::Class<P>(lua, "Kestrin.MiniRuntime.MiniPlaySoundParams")
      .StaticMethod("New", [] { return Create(); })
      .StaticMethod("Create", [] { return Create(); })
      .Method("Clear", &P::Clear)
      .Field("Time", &P::Time)
      .Field("MuteInSoundGroup", &P::MuteInSoundGroup)
      .Field("Loop", &P::Loop)
      .Field("Priority", &P::Priority)
      .Field("VolumeInSoundGroup", &P::VolumeInSoundGroup)
      .Field("FadeInSeconds", &P::FadeInSeconds)
      .Field("Pitch", &P::Pitch)
      .Field("PanStereo", &P::PanStereo)
      .Field("SpatialBlend", &P::SpatialBlend)
      .Field("MaxDistance", &P::MaxDistance)
      .Field("DopplerLevel", &P::DopplerLevel);
  using E = MiniPlaySoundErrorCode;
  engine::lua::BindEnum<E>(lua, "Kestrin.MiniRuntime.MiniPlaySoundErrorCode",
                           {{"Unknown", E::Unknown},
                            {"SoundGroupNotExist", E::SoundGroupNotExist},
                            {"SoundGroupHasNotEnoughAgent", E::SoundGroupHasNotEnoughAgent},
                            {"LoadAssetFailure", E::LoadAssetFailure},
                            {"IgnoredDueToLowPriority", E::IgnoredDueToLowPriority},
                            {"SetSoundAssetFailure", E::SetSoundAssetFailure}});
}

}  // namespace kestrin::mini
