/*
 * Checks that frames report overlapping 2D boxes as enter, stay and exit, to both objects, and as
 * triggers when either box is one. Each box carries a probe that appends what it hears to one
 * journal shared with the fixture. Take empties that journal, so a check sees just the contacts
 * since the previous Take, in the order they were delivered.
 */
#include "engine/physics2d/contacts_2d.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/physics2d/box_collider_2d.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::engine {
namespace {

// Writes the 2D contacts its object hears: "enter trigger b".
class ContactProbe final : public Behaviour {
  KESTRIN_OBJECT(ContactProbe, Behaviour)
 public:
  std::shared_ptr<std::vector<std::string>> journal;

 protected:
  void Note(const char* what, BoxCollider2D* other) {
    journal->push_back(gameObject()->name() + " " + what + " " + (other ? other->gameObject()->name() : "null"));
  }
  // A collision names this object's collider first: any other record is written as such.
  void Note(const char* what, const std::shared_ptr<Collision2D>& c) {
    // A null record also counts as not ours, and then its other collider is not read.
    bool ours = c && c->collider && c->collider->gameObject() == gameObject();
    Note(ours ? what : "misaddressed collision", c ? c->otherCollider.Get() : nullptr);
  }
  void OnTriggerEnter2D(BoxCollider2D* other) override { Note("enter trigger", other); }
  void OnTriggerStay2D(BoxCollider2D* other) override { Note("stay trigger", other); }
  void OnTriggerExit2D(BoxCollider2D* other) override { Note("exit trigger", other); }
  void OnCollisionEnter2D(const std::shared_ptr<Collision2D>& c) override { Note("enter collision", c); }
  void OnCollisionStay2D(const std::shared_ptr<Collision2D>& c) override { Note("stay collision", c); }
  void OnCollisionExit2D(const std::shared_ptr<Collision2D>& c) override { Note("exit collision", c); }
};

const TypeInfo& ContactProbe::StaticType() {
  static const TypeInfo type = TypeInfo::Make<ContactProbe>("Tests.ContactProbe");
  return type;
}

class Contacts2DTest : public testing::EngineTest {
 protected:
  BoxCollider2D* Box(const char* name, float x, bool trigger) {
    GameObject* object = world().CreateObject(name);
    object->transform()->SetPosition({x, 0, 0});
    // Has to be set before a frame can report a contact, because Note dereferences the journal
    // unchecked.
    object->AddComponent<ContactProbe>()->journal = journal;
    auto* collider = object->AddComponent<BoxCollider2D>();
    collider->isTrigger = trigger;
    return collider;
  }
  // Empties the vector in place, so the probes go on writing to the same one.
  std::vector<std::string> Take() { return std::exchange(*journal, {}); }
  std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();
};

TEST_F(Contacts2DTest, OverlapsEnterStayAndExitOnBothObjects) {
  Box("a", 0, false);
  BoxCollider2D* b = Box("b", 5, false);
  Frame();
  EXPECT_TRUE(Take().empty());
  // The boxes are one unit wide: a covers x from -0.5 to 0.5 and b now 0 to 1, so they overlap by
  // half a unit.
  b->transform()->SetPosition({0.5f, 0, 0});
  Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"a enter collision b", "b enter collision a"}));
  Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"a stay collision b", "b stay collision a"}));
  b->transform()->SetPosition({5, 0, 0});
  Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"a exit collision b", "b exit collision a"}));
}

TEST_F(Contacts2DTest, EitherTriggerMakesATriggerAndADestroyedColliderExits) {
  Box("a", 0, false);
  BoxCollider2D* t = Box("t", 0.5f, true);
  Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"a enter trigger t", "t enter trigger a"}));
  // Destruction does not take effect at once: both objects still hear one stay. After that a alone
  // hears the exit, with null for the collider that is gone.
  world().Destroy(t->gameObject());
  Frame();
  Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"a stay trigger t", "t stay trigger a", "a exit trigger null"}));
}

}  // namespace
}  // namespace kestrin::engine
