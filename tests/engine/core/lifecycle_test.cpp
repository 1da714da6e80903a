#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::engine {
namespace {

using ::testing::ElementsAre;

std::vector<std::string>* g_journal = nullptr;

// Writes every hook it receives to the journal as "<name>.<Hook>".
class Recorder : public Behaviour {
  KESTRIN_OBJECT(Recorder, Behaviour)

 public:
  std::string label = "r";
  bool throwInAwake = false;

 protected:
  void Note(const std::string& hook) {
    if (g_journal) g_journal->push_back(label + "." + hook);
  }
  void Awake() override {
    Note("Awake");
    if (throwInAwake) throw std::runtime_error("awake failed");
  }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

const TypeInfo& Recorder::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Recorder>("Tests.Recorder");
  return type;
}

// No per-frame hooks: it must not be put in the update lists.
class Quiet : public Behaviour {
  KESTRIN_OBJECT(Quiet, Behaviour)
};
const TypeInfo& Quiet::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Quiet>("Tests.Quiet");
  return type;
}

// Serialised references, for instancing.
class Linker : public Behaviour {
  KESTRIN_OBJECT(Linker, Behaviour)

 public:
  Ref<GameObject> inner, outer;
  int count = 0;
};
const TypeInfo& Linker::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Linker>("Tests.Linker", [](TypeBuilder<Linker>& t) {
    t.Field("inner", &Linker::inner).Field("outer", &Linker::outer).Field("count", &Linker::count);
  });
  return type;
}

// Runs what a test gives it in its hooks. Set the hooks on an inactive object: Awake
// runs inside AddComponent on an active one.
class Scripted : public Behaviour {
  KESTRIN_OBJECT(Scripted, Behaviour)

 public:
  std::function<void(Scripted&)> awake, disable, destroy;

 protected:
  void Awake() override {
    if (awake) awake(*this);
  }
  void OnDisable() override {
    if (disable) disable(*this);
  }
  void OnDestroy() override {
    if (destroy) destroy(*this);
  }
};
const TypeInfo& Scripted::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Scripted>("Tests.Scripted");
  return type;
}

// An engine object that is neither a scene object nor a component.
class Blob : public Object {
  KESTRIN_OBJECT(Blob, Object)

 public:
  Blob() = default;
};
const TypeInfo& Blob::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Blob>("Tests.Blob");
  return type;
}

class LifecycleTest : public testing::EngineTest {
 protected:
  LifecycleTest() { g_journal = &journal; }
  ~LifecycleTest() override { g_journal = nullptr; }

  Recorder* Add(GameObject* object, const std::string& label) {
    auto* recorder = object->AddComponent<Recorder>();
    recorder->label = label;
    return recorder;
  }
  // An inactive object with a scripted behaviour, then a recorder labelled `label`.
  std::pair<GameObject*, Scripted*> ScriptedObject(const std::string& label, GameObject* parent = nullptr,
                                                   Scene* scene = nullptr) {
    GameObject* object = world().CreateObject(label, parent, scene);
    object->SetActive(false);
    auto* scripted = object->AddComponent<Scripted>();
    Add(object, label);
    return {object, scripted};
  }
  std::vector<std::string> journal;
};

TEST_F(LifecycleTest, HookFlagsFollowOverrides) {
  EXPECT_TRUE(Recorder::StaticType().HasUpdate());
  EXPECT_TRUE(Recorder::StaticType().HasLateUpdate());
  EXPECT_FALSE(Quiet::StaticType().HasUpdate());
  GameObject::Create("q")->AddComponent<Quiet>();
  EXPECT_EQ(world().UpdaterCount(), 0u);
}

TEST_F(LifecycleTest, AddComponentAwakesAtOnceAndStartsBeforeFirstUpdate) {
  GameObject* object = GameObject::Create("a");
  object->AddComponent<Recorder>();  // label set after Awake: the hook ran inside AddComponent
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[0], "r.Awake");
  EXPECT_EQ(journal[1], "r.OnEnable");
  journal.clear();
  Frame();
  EXPECT_THAT(journal, ElementsAre("r.Start", "r.Update", "r.LateUpdate"));
  journal.clear();
  Frame();
  EXPECT_THAT(journal, ElementsAre("r.Update", "r.LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivated) {
  GameObject* object = GameObject::Create("a");
  object->SetActive(false);
  Recorder* r = Add(object, "x");
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(r->IsAwake());
  Frame();
  EXPECT_TRUE(journal.empty());
  object->SetActive(true);
  EXPECT_THAT(journal, ElementsAre("x.Awake", "x.OnEnable"));  // before SetActive returned
}

TEST_F(LifecycleTest, DisabledBehaviourAwakesButDoesNotStartUntilEnabled) {
  GameObject* object = GameObject::Create("a");
  object->SetActive(false);
  Recorder* r = Add(object, "x");
  r->SetEnabled(false);
  object->SetActive(true);
  EXPECT_THAT(journal, ElementsAre("x.Awake"));
  Frame(2);
  EXPECT_THAT(journal, ElementsAre("x.Awake"));
  r->SetEnabled(true);
  Frame();
  EXPECT_THAT(journal, ElementsAre("x.Awake", "x.OnEnable", "x.Start", "x.Update", "x.LateUpdate"));
}

TEST_F(LifecycleTest, UpdatesRunInRegistrationOrder) {
  Add(GameObject::Create("1"), "b");
  Add(GameObject::Create("2"), "a");
  Add(GameObject::Create("3"), "c");
  Frame();
  journal.clear();
  Frame();
  EXPECT_THAT(journal, ElementsAre("b.Update", "a.Update", "c.Update", "b.LateUpdate", "a.LateUpdate", "c.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndIdempotent) {
  GameObject* object = GameObject::Create("a");
  Add(object, "x");
  Ref<GameObject> ref(object);
  Frame();
  journal.clear();
  world().Destroy(object);
  world().Destroy(object);
  EXPECT_TRUE(ref);  // still there until the frame ends
  Frame();
  EXPECT_FALSE(ref);
  EXPECT_THAT(journal, ElementsAre("x.Update", "x.LateUpdate", "x.OnDisable", "x.OnDestroy"));
}

TEST_F(LifecycleTest, OnDestroyRunsOnlyForAwokenComponents) {
  GameObject* object = GameObject::Create("a");
  object->SetActive(false);
  Add(object, "never");
  world().Destroy(object);
  Frame();
  EXPECT_TRUE(journal.empty());
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildrenAndHandlesReadAbsent) {
  GameObject* parent = GameObject::Create("p");
  GameObject* child = world().CreateObject("c", parent);
  Recorder* r = Add(child, "c");
  Ref<Recorder> handle(r);
  Ref<GameObject> childRef(child);
  world().Destroy(parent);
  Frame();
  EXPECT_FALSE(handle);
  EXPECT_FALSE(childRef);
  EXPECT_THROW((void)handle->label, DestroyedObjectError);
}

TEST_F(LifecycleTest, ThrowingHookIsLoggedAndOthersRun) {
  GameObject* object = GameObject::Create("a");
  object->SetActive(false);
  Add(object, "bad")->throwInAwake = true;
  Add(object, "good");
  object->SetActive(true);
  EXPECT_THAT(journal, ElementsAre("bad.Awake", "bad.OnEnable", "good.Awake", "good.OnEnable"));
  EXPECT_TRUE(log().Contains(LogChannel::Error, "awake failed"));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndReactivatingEnablesWithoutSecondAwake) {
  GameObject* parent = GameObject::Create("p");
  Add(world().CreateObject("c", parent), "c");
  journal.clear();
  parent->SetActive(false);
  EXPECT_THAT(journal, ElementsAre("c.OnDisable"));
  parent->SetActive(true);
  EXPECT_THAT(journal, ElementsAre("c.OnDisable", "c.OnEnable"));
}

TEST_F(LifecycleTest, ObjectCreatedBetweenFramesStartsBeforeItsFirstUpdate) {
  GameObject* object = GameObject::Create("a");
  Add(object, "a");
  Frame();
  journal.clear();
  Add(GameObject::Create("b"), "b");  // between frames, as a hook of this frame would
  Frame();
  EXPECT_THAT(journal, ElementsAre("r.Awake", "r.OnEnable", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                                   "b.LateUpdate"));
}

TEST_F(LifecycleTest, InstantiateCopiesFieldsAndRemapsInnerReferences) {
  GameObject* outside = GameObject::Create("Outside");
  GameObject* original = GameObject::Create("Panel");
  GameObject* child = world().CreateObject("Title", original);
  child->transform()->SetLocalPosition({1, 2, 3});
  auto* linker = original->AddComponent<Linker>();
  linker->inner = child;
  linker->outer = outside;
  linker->count = 7;
  linker->SetEnabled(false);

  GameObject* copy = world().Instantiate(*original);
  EXPECT_EQ(copy->name(), "Panel(Clone)");
  ASSERT_EQ(copy->childCount(), 1u);
  GameObject* copiedChild = copy->GetChild(0);
  EXPECT_EQ(copiedChild->name(), "Title");
  EXPECT_EQ(copiedChild->transform()->localPosition(), (Vec3{1, 2, 3}));
  auto* copiedLinker = copy->GetComponent<Linker>();
  ASSERT_NE(copiedLinker, linker);
  EXPECT_EQ(copiedLinker->inner.Get(), copiedChild);  // inside the tree: the copy
  EXPECT_EQ(copiedLinker->outer.Get(), outside);      // outside: the same object
  EXPECT_EQ(copiedLinker->count, 7);
  EXPECT_FALSE(copiedLinker->enabled());
}

TEST_F(LifecycleTest, WorldPositionStaysWhenReparenting) {
  GameObject* a = GameObject::Create("a");
  a->transform()->SetLocalPosition({10, 0, 0});
  GameObject* b = GameObject::Create("b");
  b->transform()->SetLocalPosition({3, 4, 0});
  b->SetParent(a);
  EXPECT_EQ(b->transform()->localPosition(), (Vec3{-7, 4, 0}));
  EXPECT_EQ(b->transform()->position(), (Vec3{3, 4, 0}));
  b->SetParent(nullptr, false);
  EXPECT_EQ(b->transform()->position(), (Vec3{-7, 4, 0}));
}

TEST_F(LifecycleTest, FindsActiveObjectsByNameAndPath) {
  GameObject* root = GameObject::Create("Root");
  GameObject* child = world().CreateObject("Child", root);
  EXPECT_EQ(world().Find("Child"), child);
  EXPECT_EQ(world().Find("Root/Child"), child);
  child->SetActive(false);
  EXPECT_EQ(world().Find("Child"), nullptr);
}

TEST_F(LifecycleTest, DontDestroyOnLoadKeepsTheWholeTreeThroughSceneUnload) {
  Scene& level = world().CreateScene("Level");
  world().ActivateScene(level);
  world().SetActiveScene(level);
  GameObject* root = GameObject::Create("Boot");
  GameObject* child = world().CreateObject("Child", root);
  Add(child, "kept");
  Ref<GameObject> other(GameObject::Create("Other"));
  Add(other.Get(), "gone");
  Frame();
  journal.clear();

  world().DontDestroyOnLoad(*child);  // a child takes its whole tree along
  EXPECT_EQ(root->scene(), &world().PersistentScene());
  EXPECT_EQ(child->scene(), &world().PersistentScene());
  EXPECT_TRUE(journal.empty());  // moving runs no hooks
  world().DontDestroyOnLoad(*root);  // again: nothing changes
  EXPECT_EQ(world().PersistentScene().rootCount(), 1u);

  world().UnloadScene(level);
  EXPECT_FALSE(other);
  EXPECT_THAT(journal, ElementsAre("gone.OnDisable", "gone.OnDestroy"));
  journal.clear();
  EXPECT_EQ(world().Find("Boot/Child"), child);
  Frame();
  EXPECT_THAT(journal, ElementsAre("kept.Update", "kept.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyImmediateFromAwakeWaitsForTheEndOfTheFrame) {
  auto [object, scripted] = ScriptedObject("a");
  scripted->awake = [this](Scripted& self) { world().DestroyImmediate(self.gameObject()); };
  Ref<GameObject> ref(object);
  object->SetActive(true);  // the activation walks on over the object after the hook
  EXPECT_TRUE(ref);
  Frame();
  EXPECT_FALSE(ref);
  EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.OnDisable",
                                   "a.OnDestroy"));
}

TEST_F(LifecycleTest, DestroyImmediateFromOnDestroyDoesNotDestroyTwice) {
  auto [object, scripted] = ScriptedObject("a");
  object->SetActive(true);
  int destroyed = 0;
  scripted->destroy = [&](Scripted& self) {
    ++destroyed;
    world().DestroyImmediate(self.gameObject());
  };
  Ref<GameObject> ref(object);
  world().DestroyImmediate(object);  // outside hooks: at once
  EXPECT_FALSE(ref);
  EXPECT_EQ(destroyed, 1);
  EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"));
  Frame();
  EXPECT_EQ(destroyed, 1);
}

TEST_F(LifecycleTest, UnloadingALoadedSceneFromAHookWaitsForTheEndOfTheFrame) {
  Scene& level = world().CreateScene("Level");
  world().ActivateScene(level);
  auto [object, scripted] = ScriptedObject("a", nullptr, &level);
  scripted->awake = [&](Scripted&) { world().UnloadScene(level); };
  object->SetActive(true);
  EXPECT_EQ(world().FindScene("Level"), &level);
  EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable"));
  Frame();
  EXPECT_EQ(world().FindScene("Level"), nullptr);
  EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.OnDisable",
                                   "a.OnDestroy"));
}

TEST_F(LifecycleTest, SceneUnloadedAgainByAHookOfItsOwnUnloadGoesOnce) {
  Scene& level = world().CreateScene("Level");
  world().ActivateScene(level);
  auto [object, scripted] = ScriptedObject("a", nullptr, &level);
  object->SetActive(true);
  int unloads = 0;
  scripted->destroy = [&](Scripted&) {
    ++unloads;
    world().UnloadScene(level);  // a hook: queued for the end of the frame
  };
  world().UnloadScene(level);
  EXPECT_EQ(world().FindScene("Level"), nullptr);
  Scene& next = world().CreateScene("Next");  // may well take the freed scene's memory
  world().ActivateScene(next);
  Frame();  // the queued unload must reach neither the freed scene nor this one
  EXPECT_EQ(world().FindScene("Next"), &next);
  EXPECT_EQ(unloads, 1);
  EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"));
}

TEST_F(LifecycleTest, TransformsAndNonSceneObjectsAreRefusedAtTheCall) {
  GameObject* object = GameObject::Create("a");
  Add(object, "a");
  journal.clear();
  Blob blob;
  EXPECT_THROW(world().Destroy(object->transform()), std::invalid_argument);
  EXPECT_THROW(world().DestroyImmediate(object->transform()), std::invalid_argument);
  EXPECT_THROW(world().Destroy(&blob), std::invalid_argument);
  EXPECT_THROW(world().DestroyImmediate(&blob), std::invalid_argument);
  world().Destroy(object);
  EXPECT_NO_THROW(Frame());  // nothing refused was queued to fail at the end of the frame
  EXPECT_FALSE(blob.IsDestroyed());
  EXPECT_THAT(journal, ElementsAre("a.Start", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"));
}

TEST_F(LifecycleTest, UnloadingAQueuedSceneCancelsItsActivation) {
  Scene& level = world().CreateScene("Level");
  Add(world().CreateObject("a", nullptr, &level), "a");
  engine().QueueSceneActivation(level);
  world().UnloadScene(level);
  Frame();  // would activate the freed scene
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(world().FindScene("Level"), nullptr);
}

// A child's hook moves it out from under its parent while the parent's children are walked.
TEST_F(LifecycleTest, ChildMovedAwayByItsHookDoesNotMakeTheWalkSkipItsSibling) {
  GameObject* parent = GameObject::Create("p");
  GameObject* elsewhere = GameObject::Create("elsewhere");
  auto [mover, scripted] = ScriptedObject("mover", parent);
  mover->SetActive(true);
  GameObject* sibling = world().CreateObject("sibling", parent);
  Add(sibling, "s");
  scripted->disable = [&](Scripted& self) { self.gameObject()->SetParent(elsewhere); };
  journal.clear();
  parent->SetActive(false);
  EXPECT_FALSE(sibling->activeInHierarchy());
  EXPECT_EQ(mover->parent(), elsewhere);
  EXPECT_THAT(journal, ::testing::Contains("s.OnDisable"));

  scripted->disable = nullptr;
  parent->SetActive(true);
  mover->SetParent(parent);
  scripted->destroy = [&](Scripted& self) { self.gameObject()->SetParent(elsewhere); };
  journal.clear();
  world().Destroy(parent);
  Frame();
  EXPECT_THAT(journal, ::testing::Contains("s.OnDestroy"));
  EXPECT_EQ(mover->parent(), elsewhere);  // moved out of the dying tree: it lives on
  scripted->destroy = nullptr;
}

}  // namespace
}  // namespace kestrin::engine
