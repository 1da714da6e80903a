/*
 * Checks how types are described, registered and looked up by name. Each class keeps a single
 * TypeInfo behind StaticType, and the fixture adds four of them to a registry. Lookups hand back
 * the address of that same TypeInfo, or null on a miss. FindFullName takes the full name alone,
 * while Resolve also reads the form "name, module".
 */
#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace kestrin::engine {
namespace {

// Types named as the framework's libraries name theirs.
class RuntimeThing : public Behaviour {
  KESTRIN_OBJECT(RuntimeThing, Behaviour)
};
const TypeInfo& RuntimeThing::StaticType() {
  static const TypeInfo type = TypeInfo::Make<RuntimeThing>("Kestrin.Runtime.Things.RuntimeThing");
  return type;
}

// Its module name ends in the word Runtime, so a loose match on module names would mix it up with
// RuntimeThing's. It also has no segment between module and type, where the other has "Things".
class MiniThing : public Behaviour {
  KESTRIN_OBJECT(MiniThing, Behaviour)
};
const TypeInfo& MiniThing::StaticType() {
  static const TypeInfo type = TypeInfo::Make<MiniThing>("Kestrin.MiniRuntime.MiniThing");
  return type;
}

// A second class that claims the first one's name.
class Impostor : public Behaviour {
  KESTRIN_OBJECT(Impostor, Behaviour)
};
const TypeInfo& Impostor::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Impostor>("Kestrin.Runtime.Things.RuntimeThing");
  return type;
}

class TypeRegistryTest : public ::testing::Test {
 protected:
  TypeRegistryTest() {
    // The order counts: the test of All and Modules expects the types in just this sequence.
    for (const TypeInfo* type :
         {&GameObject::StaticType(), &Transform::StaticType(), &RuntimeThing::StaticType(), &MiniThing::StaticType()})
      registry.Add(*type);
  }
  TypeRegistry registry;
};

TEST_F(TypeRegistryTest, NamesAreFullShortAndByModule) {
  EXPECT_EQ(RuntimeThing::StaticType().FullName(), "Kestrin.Runtime.Things.RuntimeThing");
  EXPECT_EQ(RuntimeThing::StaticType().Name(), "RuntimeThing");
  // The module is not simply the full name without its last segment: "Things" is left out here.
  // For Engine.Transform below it is "Engine" alone.
  EXPECT_EQ(RuntimeThing::StaticType().Module(), "Kestrin.Runtime");
  EXPECT_EQ(MiniThing::StaticType().Module(), "Kestrin.MiniRuntime");
  EXPECT_EQ(Transform::StaticType().Name(), "Transform");
  EXPECT_EQ(Transform::StaticType().Module(), "Engine");
  EXPECT_EQ(Object::StaticType().Name(), "Object");
  EXPECT_TRUE(RuntimeThing::StaticType().Is(Behaviour::StaticType()));
  EXPECT_TRUE(RuntimeThing::StaticType().Is(Component::StaticType()));
  // Is looks from a type up to its bases, never down to derived types.
  EXPECT_FALSE(Behaviour::StaticType().Is(RuntimeThing::StaticType()));
}

TEST_F(TypeRegistryTest, FullNameLookupIsOrdinal) {
  EXPECT_EQ(registry.FindFullName("Kestrin.Runtime.Things.RuntimeThing"), &RuntimeThing::StaticType());
  EXPECT_EQ(registry.FindFullName("kestrin.runtime.things.runtimething"), nullptr);
  EXPECT_EQ(registry.FindFullName("RuntimeThing"), nullptr);
  // The whole text has to match, so a trailing blank misses just as other case or the short name
  // does.
  EXPECT_EQ(registry.FindFullName("Kestrin.Runtime.Things.RuntimeThing "), nullptr);
}

TEST_F(TypeRegistryTest, ResolveTakesEngineNamesAloneAndOthersWithTheirModule) {
  struct Case {
    const char* name;
    const TypeInfo* found;
  };
  // An engine type is found with or without its module, any other only with it. The blank after
  // the comma is optional. The module must be the type's own, so "Engine.Transform,
  // Kestrin.Runtime" finds nothing although the type is registered. An empty name gives null and
  // no exception.
  for (const Case& c : {
           Case{"Engine.Transform", &Transform::StaticType()},
           Case{"Engine.Transform, Engine", &Transform::StaticType()},
           Case{"Kestrin.Runtime.Things.RuntimeThing, Kestrin.Runtime", &RuntimeThing::StaticType()},
           Case{"Kestrin.Runtime.Things.RuntimeThing,Kestrin.Runtime", &RuntimeThing::StaticType()},
           Case{"Kestrin.MiniRuntime.MiniThing, Kestrin.MiniRuntime", &MiniThing::StaticType()},
           Case{"Kestrin.Runtime.Things.RuntimeThing", nullptr},  // not an engine type
           Case{"Kestrin.Runtime.Things.RuntimeThing, Kestrin.MiniRuntime", nullptr},
           Case{"Kestrin.MiniRuntime.MiniThing, Kestrin.Runtime", nullptr},
           Case{"Engine.Transform, Kestrin.Runtime", nullptr},
           Case{"RuntimeThing, Kestrin.Runtime", nullptr},
           Case{"", nullptr},
           Case{", Kestrin.Runtime", nullptr},
       }) {
    EXPECT_EQ(registry.Resolve(c.name), c.found) << c.name;
  }
}

TEST_F(TypeRegistryTest, MissesAreNotRemembered) {
  // The fixture's registry already knows the type, so an empty one is needed to get a miss first.
  TypeRegistry fresh;
  EXPECT_EQ(fresh.Resolve("Kestrin.Runtime.Things.RuntimeThing, Kestrin.Runtime"), nullptr);
  // The same query has to succeed after this. A registry that stored the earlier null would hide
  // every type that is asked for before it is added.
  fresh.Add(RuntimeThing::StaticType());
  EXPECT_EQ(fresh.Resolve("Kestrin.Runtime.Things.RuntimeThing, Kestrin.Runtime"), &RuntimeThing::StaticType());
}

TEST_F(TypeRegistryTest, SameTypeTwiceIsHarmlessAndAnotherTypeUnderItsNameIsRefused) {
  registry.Add(RuntimeThing::StaticType());
  // Adding the same TypeInfo again neither throws nor lists it twice, so the count stays at the
  // fixture's four.
  EXPECT_EQ(registry.All().size(), 4u);
  // Written as try and catch so that the message can be compared as well as the exception type.
  // FAIL covers the case where nothing is thrown.
  try {
    registry.Add(Impostor::StaticType());
    FAIL() << "a second type took a registered name";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "two types are registered as 'Kestrin.Runtime.Things.RuntimeThing'");
  }
  // The refused Add must leave the first owner of the name in place.
  EXPECT_EQ(registry.FindFullName("Kestrin.Runtime.Things.RuntimeThing"), &RuntimeThing::StaticType());
}

TEST_F(TypeRegistryTest, AllListsTypesModuleByModuleInRegistrationOrder) {
  std::vector<std::string> names;
  for (const TypeInfo* type : registry.All()) names.push_back(type->FullName());
  // Both lists are compared in order. Modules stand in the order in which their first type was
  // added: Engine comes from GameObject, and Transform adds no second entry.
  EXPECT_EQ(registry.Modules(), (std::vector<std::string>{"Engine", "Kestrin.Runtime", "Kestrin.MiniRuntime"}));
  EXPECT_EQ(names, (std::vector<std::string>{"Engine.GameObject", "Engine.Transform",
                                             "Kestrin.Runtime.Things.RuntimeThing", "Kestrin.MiniRuntime.MiniThing"}));
}

TEST_F(TypeRegistryTest, FactoriesCreateOnlyConcreteTypes) {
  EXPECT_TRUE(RuntimeThing::StaticType().CanCreate());
  // Base types such as Behaviour and Object have a TypeInfo for Is and for their names, but
  // nothing that could build an instance.
  EXPECT_FALSE(Behaviour::StaticType().CanCreate());
  EXPECT_FALSE(Object::StaticType().CanCreate());
  // The caller owns the new object, which is made here without a GameObject around it.
  std::unique_ptr<Object> created = RuntimeThing::StaticType().Create();
  // The object is held as a plain Object, yet Type reports the class it was created as.
  EXPECT_EQ(&created->Type(), &RuntimeThing::StaticType());
}

}  // namespace
}  // namespace kestrin::engine
