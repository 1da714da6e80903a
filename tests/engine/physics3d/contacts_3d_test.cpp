/*
 * Checks that frames report overlapping 3D boxes as enter, stay and exit on both objects. Probes
 * on the boxes write to a journal shared with the fixture, and Take drains it between checks. The
 * tests move, disable or destroy a box and then step frames, since contacts are reported by the
 * frame and not by the change itself.
 */
#include "engine/physics3d/contacts_3d.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/transform.h"
#include "engine/physics3d/box_collider_3d.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::engine {
namespace {

// Writes the 3D contacts its object hears: "a enter collision b".
class Contact3DProbe final : public Behaviour {
  KESTRIN_OBJECT(Contact3DProbe, Behaviour)
 public:
  // Shared ownership keeps the journal valid for a probe that outlives the fixture's own pointer.
  std::shared_ptr<std::vector<std::string>> journal;

 protected:
  void Note(const char* what, BoxCollider3D* other) {
    journal->push_back(gameObject()->name() + " " + what + " " + (other ? other->gameObject()->name() : "null"));
  }
  // A collision names this object's collider first: any other record is written as such.
  void Note(const char* what, const std::shared_ptr<Collision3D>& c) {
    // Guards against a record delivered with its two colliders swapped: it would name this object
    // as the other one, and the journal text would then differ from the expected one.
    bool ours = c && c->collider && c->collider->gameObject() == gameObject();
    Note(ours ? what : "misaddressed collision", c ? c->otherCollider.Get() : nullptr);
  }
  void OnTriggerEnter3D(BoxCollider3D* other) override { Note("enter trigger", other); }
  void OnTriggerStay3D(BoxCollider3D* other) override { Note("stay trigger", other); }
  void OnTriggerExit3D(BoxCollider3D* other) override { Note("exit trigger", other); }
  void OnCollisionEnter3D(const std::shared_ptr<Collision3D>& c) override { Note("enter collision", c); }
  void OnCollisionStay3D(const std::shared_ptr<Collision3D>& c) override { Note("stay collision", c); }
  void OnCollisionExit3D(const std::shared_ptr<Collision3D>& c) override { Note("exit collision", c); }
};

const TypeInfo& Contact3DProbe::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Contact3DProbe>("Tests.Contact3DProbe");
  return type;
}

class Contacts3DTest : public testing::EngineTest {
 protected:
  BoxCollider3D* Box(const char* name, Vec3 at, bool trigger) {
    GameObject* object = world().CreateObject(name);
    object->transform()->SetPosition(at);
    object->AddComponent<Contact3DProbe>()->journal = journal;
    auto* collider = object->AddComponent<BoxCollider3D>();
    collider->isTrigger = trigger;
    return collider;
  }
  std::vector<std::string> Take() { return std::exchange(*journal, {}); }
  std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();
};

// Boxes that share x and y but not z stay apart: the step compares all three axes.
TEST_F(Contacts3DTest, OverlapsInAllThreeAxesEnterStayAndExitOnBothObjects) {
  Box("a", {0, 0, 0}, false);
  BoxCollider3D* b = Box("b", {0, 0, 5}, false);
  Frame();
  EXPECT_TRUE(Take().empty());
  // Box a ends at z = 0.5, where b, one unit deep around z = 1, begins.
  b->transform()->SetPosition({0.5f, 0.5f, 1});  // faces touching count
  Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"a enter collision b", "b enter collision a"}));
  Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"a stay collision b", "b stay collision a"}));
  // Now z is equal and x still overlaps, so y alone separates the boxes.
  b->transform()->SetPosition({0.5f, 3, 0});
  Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"a exit collision b", "b exit collision a"}));
}

TEST_F(Contacts3DTest, EitherTriggerMakesATriggerAndADisabledOrDestroyedColliderExits) {
  Box("a", {0, 0, 0}, false);
  BoxCollider3D* t = Box("t", {0, 0, 0.5f}, true);
  BoxCollider3D* u = Box("u", {0, 0, -9}, true);
  Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"a enter trigger t", "t enter trigger a"}));
  // A disabled collider still exists, so both sides hear the exit and both names can be written,
  // unlike after the destruction below.
  t->SetEnabled(false);
  Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"a exit trigger t", "t exit trigger a"}));
  // u now covers z from -1 to 0 and meets a. It also touches the place of t at z = 0, but t is
  // disabled and gives no contact.
  u->transform()->SetPosition({0, 0, -0.5f});
  Frame();
  world().Destroy(u->gameObject());
  Frame();
  Frame();
  // Covers all three frames since the last Take: the enter, one more stay after Destroy, then the
  // exit with a null partner.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a enter trigger u", "u enter trigger a", "a stay trigger u",
                                              "u stay trigger a", "a exit trigger null"}));
}

}  // namespace
}  // namespace kestrin::engine
