/*
 * Sends play requests to groups with a fixed number of sources and checks which source ends up
 * with which sound id. PlaySound answers at once with an id, or with -1 when it refuses, while the
 * clip is still loading, so the tests settle the loads before they read a source. The asset
 * fixture supplies the clips, the preference store supplies the mute state, and the log shows why
 * a request or a configuration was turned down.
 */
#include "runtime/presentation/sound/sound_component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/persist/persist_component.h"
#include "tests/runtime/resources/assets/asset_fixture.h"

namespace kestrin::runtime {
namespace {

// The asset facade over a bundle of two clips (a 10 s "long" and a 0.5 s "click"), the
// preference store, and a sound component with the groups the test configures.
class SoundTest : public testing::AssetTest {
 protected:
  SoundTest() {
    // The last number of a clip is its length in milliseconds, 10000 and 500. "readme" loads from
    // the same bundle but is no clip.
    folder.Add("Assets/Sounds", {{"long", engine::AssetKind::Audio, "RIFF", 1, 1000, 10000},
                                 {"click", engine::AssetKind::Audio, "RIFF", 1, 1000, 500},
                                 {"readme", engine::AssetKind::Text, "not a clip"}});
    Start();
    persist = root->AddComponent<PersistComponent>();
  }

  // Each configuration gives name, type, mute, volume and source count, set while the object is
  // inactive so that activation finds them. A test that depends on a stored preference writes it
  // before this call, since the groups take it up when they are made.
  void Build(std::vector<SoundGroupConfig> configs) {
    engine::GameObject* object = world().CreateObject("Sound");
    object->SetActive(false);
    sound = object->AddComponent<SoundComponent>();
    sound->soundGroupConfigs = std::move(configs);
    object->SetActive(true);
    Frame();
  }
  // The sound's own name stays empty, which exempts the request from interval throttling.
  SoundData Request(const char* asset, int priority, const char* group = "Fx") {
    SoundData data;
    data.abPath = "Assets/Sounds";
    data.assetName = asset;
    data.groupName = group;
    data.priority = priority;
    data.volume = 1;
    return data;
  }
  // Steps until no clip is loading (bounded).
  void Settle() {
    // The bound keeps a load that never finishes from hanging the test; the extra step comes after
    // the last arrival.
    for (int i = 0; i < 20 && sound->PendingCount() > 0; ++i) Step();
    Step();
  }
  // The group must exist and the index must be below its source count; neither is checked.
  SoundSource* Source(const char* group, size_t index) { return sound->FindGroup(group)->Sources()[index].Get(); }

  PersistComponent* persist = nullptr;
  SoundComponent* sound = nullptr;
};

TEST_F(SoundTest, RequestsTakeFreeSourcesThenReplaceByPriority) {
  Build({{"Fx", SoundType::Sound, false, 1, 2}});
  int64_t first = sound->PlaySound(Request("long", 5), false);
  Settle();
  // A second between the two starts makes the first source the older one, which the equal-priority
  // case relies on.
  engine().Step(1);
  int64_t second = sound->PlaySound(Request("long", 5), false);
  Settle();
  EXPECT_EQ(Source("Fx", 0)->soundSid, first);
  EXPECT_EQ(Source("Fx", 1)->soundSid, second);

  struct Case {
    const char* name;
    int priority;
    bool plays;
    size_t source;
  };
  // Equal priority takes the source started first; 0 never replaces.
  for (Case c : {Case{"priority 0", 0, false, 0}, Case{"equal priority", 5, true, 0}}) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so the warning found below can only come from this request.
    log().Clear();
    int64_t id = sound->PlaySound(Request("click", c.priority), false);
    EXPECT_EQ(id != -1, c.plays);
    if (!c.plays) {
      EXPECT_TRUE(log().Contains(engine::LogChannel::Warning, "没有空闲音频源! Fx"));
      continue;
    }
    EXPECT_TRUE(Source("Fx", c.source)->IsPlaying());  // the old sound plays until the clip arrives
    Settle();
    EXPECT_EQ(Source("Fx", c.source)->soundSid, id);
    EXPECT_EQ(Source("Fx", c.source)->AudioSource()->clip->name(), "click");
  }
}

TEST_F(SoundTest, PriorityOneReplacesTheFirstSourcePlayingPriorityZero) {
  Build({{"Fx", SoundType::Sound, false, 1, 2}});
  sound->PlaySound(Request("long", 0), false);
  sound->PlaySound(Request("long", 0), false);
  Settle();
  int64_t id = sound->PlaySound(Request("click", 1), false);
  Settle();
  EXPECT_EQ(Source("Fx", 0)->soundSid, id);
  // The request's priority of 1 is not passed through as it is: the audio source works on another
  // scale and gets 127.
  EXPECT_EQ(Source("Fx", 0)->AudioSource()->priority, 127);
}

TEST_F(SoundTest, StopBeforeTheClipArrivesReleasesItAndNothingPlays) {
  Build({{"Fx", SoundType::Sound, false, 1, 1}});
  int64_t id = sound->PlaySound(Request("long", 1), false);
  // The id is valid before the clip is there, so stopping it has to cancel the pending load as
  // well. The clip must then be released on arrival: no id on the source, nothing pending and no
  // asset entry left under the sound's key.
  sound->StopSound(id, false);
  Settle();
  EXPECT_FALSE(Source("Fx", 0)->IsPlaying());
  EXPECT_EQ(Source("Fx", 0)->soundSid, 0);
  EXPECT_EQ(sound->PendingCount(), 0u);
  EXPECT_EQ(Entry("Sound:Assets/Sounds/long"), nullptr);
}

TEST_F(SoundTest, IntervalThrottlesTheSameNameOnUnscaledTime) {
  Build({{"Fx", SoundType::Sound, false, 1, 4}});
  SoundData data = Request("click", 1);
  data.name = "coin";
  data.interval = 500;
  // At scale 0 scaled time stands still, so only unscaled time can end the 500 ms. After 0.3 s the
  // call is refused, at 0.3 + 0.2 = 0.5 s it passes: the limit is inclusive and a refused call
  // does not restart it. Four sources rule out a refusal for lack of a free one.
  engine().time().SetTimeScale(0);
  EXPECT_NE(sound->PlaySound(data, false), -1);
  engine().Step(0.3);
  EXPECT_EQ(sound->PlaySound(data, false), -1);
  EXPECT_TRUE(log().Contains(engine::LogChannel::Warning, "播放音效过于频繁, 设置的间隔时间未到!"));
  engine().Step(0.2);
  EXPECT_NE(sound->PlaySound(data, false), -1);
  data.name.clear();
  EXPECT_NE(sound->PlaySound(data, false), -1);
}

TEST_F(SoundTest, StoredMusicOffMutesOnlyMusicGroups) {
  persist->SetBool(PersistWayType::PlayerPrefs, "CommonInfos", "IsMusicOff", true);
  Build({{"Bgm", SoundType::Music, false, 1, 1}, {"Fx", SoundType::Sound, true, 1, 1}});
  EXPECT_TRUE(sound->FindGroup("Bgm")->Mute());
  EXPECT_TRUE(Source("Bgm", 0)->Mute());
  EXPECT_FALSE(sound->FindGroup("Fx")->Mute());  // the configured mute is only stored
  persist->SetBool(PersistWayType::PlayerPrefs, "CommonInfos", "IsMusicOff", false);
  // Reads the stored flag again and passes the result on to the sources of the music groups.
  sound->RefreshMuteState(SoundType::Music);
  EXPECT_FALSE(Source("Bgm", 0)->Mute());
}

TEST_F(SoundTest, InvalidConfigurationsAreSkippedAndUnknownGroupsRefused) {
  Build({{"", SoundType::Sound, false, 1, 1},
         {"Empty", SoundType::Sound, false, 1, 0},
         {"Fx", SoundType::Sound, false, 0.5f, 1},
         {"Fx", SoundType::Sound, false, 1, 3}});
  EXPECT_TRUE(log().Contains(engine::LogChannel::Error, "groupName参数为空!"));
  EXPECT_TRUE(log().Contains(engine::LogChannel::Error, "sourceCount值必须>0!"));
  EXPECT_TRUE(log().Contains(engine::LogChannel::Error, "声音组Fx已存在, 重复添加!"));
  // The duplicate asked for 3 sources; finding 1 shows that the first "Fx" was kept and not
  // extended.
  EXPECT_EQ(sound->FindGroup("Fx")->Sources().size(), 1u);
  EXPECT_EQ(Source("Fx", 0)->gameObject()->name(), "Fx0");
  EXPECT_EQ(sound->FindGroup("Fx")->gameObject()->name(), "Master-Fx");
  EXPECT_EQ(sound->PlaySound(Request("click", 1, "Empty"), false), -1);
  EXPECT_TRUE(log().Contains(engine::LogChannel::Error, "SoundGroup 'Empty' is not exist!"));
}

TEST_F(SoundTest, VolumeIsGroupTimesSoundAndFadesInAndOut) {
  Build({{"Fx", SoundType::Sound, false, 0.5f, 1}});
  SoundData data = Request("long", 1);
  data.volume = 0.8f;
  int64_t id = sound->PlaySound(data, true);
  Settle();
  engine().Step(0.6);
  // 0.5 * 0.8 = 0.4 once the fade-in is over; a step of 0.6 s outlasts the fade in both
  // directions.
  EXPECT_FLOAT_EQ(Source("Fx", 0)->AudioSource()->volume, 0.4f);
  sound->StopSound(id, true);
  EXPECT_TRUE(Source("Fx", 0)->IsPlaying());
  engine().Step(0.6);
  EXPECT_FALSE(Source("Fx", 0)->IsPlaying());
}

TEST_F(SoundTest, FadeOutOnAnInactiveSourceStopsAtOnce) {
  Build({{"Fx", SoundType::Sound, false, 1, 1}});
  int64_t id = sound->PlaySound(Request("long", 1), false);
  Settle();
  Source("Fx", 0)->gameObject()->SetActive(false);
  Source("Fx", 0)->gameObject()->SetActive(true);
  Source("Fx", 0)->AudioSource()->Play();
  // Switching off the parent group makes the source inactive too, and a fade could not run there,
  // so the stop has to take effect at once. The group is switched on again before the check, which
  // therefore reads an active source.
  sound->FindGroup("Fx")->gameObject()->SetActive(false);
  sound->StopSound(id, true);
  sound->FindGroup("Fx")->gameObject()->SetActive(true);
  EXPECT_FALSE(Source("Fx", 0)->IsPlaying());
}

TEST_F(SoundTest, ANonClipAssetIsReleasedAndScriptsPlayWithATable) {
  Build({{"Fx", SoundType::Sound, false, 1, 1}});
  sound->PlaySound(Request("readme", 1), false);
  Settle();
  EXPECT_FALSE(Source("Fx", 0)->IsPlaying());

  engine::lua::State lua;
  BindRuntime(lua);
  lua.Globals().Set(std::string("sound"), sound);
  // The table's keys stand for the request's fields and the id comes back as an integer. The only
  // source is free because the text asset never took it.
  auto id = lua.DoString(R"(
    return sound:PlaySound({Name = "tap", ABPath = "Assets/Sounds", AssetName = "click", GroupName = "Fx",
                            Priority = 2, Volume = 1}, false)
  )")[0]
                .AsInteger();
  Settle();
  EXPECT_EQ(Source("Fx", 0)->soundSid, id);
  EXPECT_TRUE(Source("Fx", 0)->IsPlaying());
}

}  // namespace
}  // namespace kestrin::runtime
