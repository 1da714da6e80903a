/*
 * Turns C++ functions, members and values into Lua entries through templates that read arguments
 * from the Lua stack and push results back. MakeStatic and MakeMethod wrap a callable in a
 * TypedRecord and fill its type-erased invoke and matches pointers, so the code that runs a
 * closure needs no knowledge of the C++ types. Class<T> registers its ClassInfo first, gathers
 * records, constants and docs in a PendingClass, and hands them over in its destructor, so a
 * binding is complete only when the Class object dies. Base classes have to be bound before the
 * classes that name them.
 */
#pragma once
// Binding C++ classes to Lua. Each class declares its whole Lua surface in one function
// beside it:
//
//   void LauncherComponent::BindLua(lua::State& lua) {
//     lua::Class<LauncherComponent>(lua, "Kestrin.Runtime.LauncherComponent")
//         .Base<KestrinComponent>()
//         .Property("GameSpeed", &LauncherComponent::GameSpeed, &LauncherComponent::SetGameSpeed)
//         .Method("PauseGame", &LauncherComponent::PauseGame);
//   }
//
// Static members are reached with ".", instance members with ":", properties and fields
// as fields. Binding the same name twice makes an overload set, chosen at call time by
// the number and kinds of the arguments. Every bound function follows the error rule of
// core.h: a bad argument or a C++ exception becomes a Lua error naming the function
// ("bad argument #2 to 'Tests.Counter.Sum' (...)", "Tests.Counter:Fail: counter failed").
// An error of a Lua function that the bound function called passes unchanged.

#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/lua/function_traits.h"
#include "engine/lua/stack.h"
#include "engine/lua/state.h"

namespace kestrin::engine::lua {

namespace detail {

// One bound callable with its C++ type erased. MakeStatic and MakeMethod set the two function
// pointers to template instances that fit the concrete record, so the pointers must not be swapped
// between records.
struct FunctionRecord {
  std::string name;                 // qualified, for messages: "Kestrin.Runtime.Log.Info"
  const ClassInfo* self = nullptr;  // the class of `self` for instance members
  int firstArg = 1;                 // stack index of the first parameter
  // Counts the Lua parameters without self: a method lambda taking (T&, int) has 1.
  int paramCount = 0;
  // Reads the arguments, makes the call and returns how many results it left on the stack. It
  // reports bad input by throwing, so it has to run under a guard such as RunGuarded.
  int (*invoke)(lua_State*, FunctionRecord&) = nullptr;
  // Tests the arguments without reading them into C++ values, which lets a caller try several
  // overloads before it invokes one.
  bool (*matches)(lua_State*, const FunctionRecord&) = nullptr;
  std::string signature;
  // Virtual because records are owned as unique_ptr<FunctionRecord>, and deleting one has to
  // destroy the callable in TypedRecord too.
  virtual ~FunctionRecord() = default;
};

// Adds the callable itself. The invokers cast a FunctionRecord back to this type, which holds
// because invoke is set with the same F that the record was made with.
template <class F>
struct TypedRecord : FunctionRecord {
  explicit TypedRecord(F fn) : f(std::move(fn)) {}
  F f;
};

// Pushes a C closure running the records (one, or an overload set).
void PushRecords(lua_State* L, std::vector<std::unique_ptr<FunctionRecord>> records);

// The type in which an argument is stored between reading and calling: a `const std::string&`
// parameter is held as a std::string, so the reference has something to bind to during the call.
template <class A>
using Arg = std::remove_cvref_t<A>;

// Takes two numbers because the stack position and the number shown to the script differ for
// instance members. With self at index 1, the second argument sits at index 3 but is reported as
// #2.
template <class A>
Arg<A> ReadArg(lua_State* L, int index, int shown, const FunctionRecord& record) {
  try {
    return Stack<Arg<A>>::Get(L, index);
  } catch (const TypeMismatch& e) {
    // Adds the position and function name that Stack<>::Get does not know. Other exception types
    // pass through with their own text.
    throw LuaError("bad argument #" + std::to_string(shown) + " to '" + record.name + "' (" + e.what() + ")");
  }
}

// Must give a pointer to exactly the class in record.self, adjusted for any base conversion,
// because the invokers cast the void* straight to T*.
void* ReadSelf(lua_State* L, const FunctionRecord& record);

template <class R>
int PushResult(lua_State* L, R&& result) {
  using Plain = std::remove_cvref_t<R>;
  // Picks the Stack specialization by the plain type, so a function returning `const V&` is pushed
  // in the same way as one returning V.
  Stack<Plain>::Push(L, result);
  // A type that spreads over several Lua values declares kCount. The number returned has to equal
  // what Push left on the stack, since Lua takes that many values from the top as results.
  if constexpr (requires { Stack<Plain>::kCount; })
    return Stack<Plain>::kCount;
  else
    return 1;
}

template <class... A>
std::string SignatureOf(const char* prefix = "") {
  // Builds the parameter list for the docs. Prefix "self" with one argument gives "(self, X)",
  // with none "(self)"; without a prefix and arguments it gives "()".
  std::string text = "(";
  text += prefix;
  bool first = *prefix == 0;
  ((text += (first ? "" : ", ") + Stack<Arg<A>>::Name(), first = false), ...);
  return text + ")";
}

template <class R>
std::string ResultName() {
  // Asks Stack for no name when the result is void, as void is not a value that could be pushed.
  if constexpr (std::is_void_v<R>)
    return "nil";
  else
    return Stack<std::remove_cvref_t<R>>::Name();
}

// Only the tuple specialization is defined; it exists to unpack the argument tuple of
// FunctionTraits into a parameter pack.
template <class ArgsTuple>
struct ArgMatcher;
template <class... A>
struct ArgMatcher<std::tuple<A...>> {
  static bool Matches(lua_State* L, const FunctionRecord& record) {
    // Leaves self out of the count: a method called with two arguments has 3 values on the stack
    // and firstArg 2, so given is 2.
    int given = lua_gettop(L) - record.firstArg + 1;
    // Surplus arguments rule an overload out. Too few do not: the check below then looks at
    // indices past the top, and each parameter type decides whether an absent value suits it.
    if (given > static_cast<int>(sizeof...(A))) return false;
    int index = record.firstArg;
    // && runs left to right, so index++ stays in step with the parameters, and the first mismatch
    // ends the test. The final true lets a function without parameters match.
    return (Stack<Arg<A>>::Is(L, index++) && ... && true);
  }
};

// Calls `call(args...)` with the parameters read from the stack.
template <class R, class... A, class Call, size_t... I>
int InvokeWith(lua_State* L, FunctionRecord& record, Call&& call, std::index_sequence<I...>) {
  // The braces matter: they force left-to-right evaluation, so with several bad arguments the
  // first is the one reported. All arguments are read before the call, which means a bad one
  // leaves the C++ function untouched.
  std::tuple<Arg<A>...> args{ReadArg<A>(L, record.firstArg + static_cast<int>(I), static_cast<int>(I) + 1, record)...};
  if constexpr (std::is_void_v<R>) {
    // Each stored value is used once, so it is moved. The tuple itself lives until the call
    // returns, which keeps reference parameters valid.
    call(std::move(std::get<I>(args))...);
    return 0;
  } else {
    // The result is pushed while args is still alive, so a result that refers into an argument can
    // still be read.
    return PushResult(L, call(std::move(std::get<I>(args))...));
  }
}

// Holds the entry points stored in FunctionRecord::invoke for function pointers, lambdas and
// member pointers; the argument types come from the specialization, the callable's type from the
// method template.
template <class R, class ArgsTuple>
struct Invoker;
template <class R, class... A>
struct Invoker<R, std::tuple<A...>> {
  // A static function or a lambda without self.
  template <class F>
  static int Static(lua_State* L, FunctionRecord& base) {
    auto& record = static_cast<TypedRecord<F>&>(base);
    return InvokeWith<R, A...>(
        L, base, [&](auto&&... a) -> R { return record.f(std::forward<decltype(a)>(a)...); },
        std::index_sequence_for<A...>{});
  }
  // A member function pointer of a base of T.
  template <class T, class F>
  static int Member(lua_State* L, FunctionRecord& base) {
    auto& record = static_cast<TypedRecord<F>&>(base);
    // Self is read before the arguments, so a call on the wrong kind of object fails on self,
    // whatever the arguments are.
    T* self = static_cast<T*>(ReadSelf(L, base));
    return InvokeWith<R, A...>(
        L, base, [&](auto&&... a) -> R { return (self->*record.f)(std::forward<decltype(a)>(a)...); },
        std::index_sequence_for<A...>{});
  }
};

// A lambda whose first parameter is self (T& or T*).
template <class T, class R, class Self, class... A>
struct SelfLambdaInvoker {
  template <class F>
  static int Call(lua_State* L, FunctionRecord& base) {
    auto& record = static_cast<TypedRecord<F>&>(base);
    // T comes from the Class<T> that bound the lambda, even if the lambda itself takes a base of
    // T; the conversion to that base happens in the call below.
    T* self = static_cast<T*>(ReadSelf(L, base));
    return InvokeWith<R, A...>(
        L, base,
        [&](auto&&... a) -> R {
          // Lambdas may take self either way, so the pointer is passed as it is or dereferenced to
          // fit.
          if constexpr (std::is_pointer_v<Self>)
            return record.f(self, std::forward<decltype(a)>(a)...);
          else
            return record.f(*self, std::forward<decltype(a)>(a)...);
        },
        std::index_sequence_for<A...>{});
  }
};

// Parts the self parameter from those a script passes. There is no specialization for an empty
// tuple, so a method lambda without parameters does not compile.
template <class T, class Tuple>
struct SplitSelf;
template <class T, class Self, class... A>
struct SplitSelf<T, std::tuple<Self, A...>> {
  using SelfType = Self;
  using Rest = std::tuple<A...>;
};

template <class F>
std::unique_ptr<FunctionRecord> MakeStatic(std::string name, F f) {
  using Traits = FunctionTraits<F>;
  // A member pointer would need an object to run on, and a static record has no self to read.
  static_assert(!Traits::isMember, "a static binding takes a function or a lambda");
  auto record = std::make_unique<TypedRecord<F>>(std::move(f));
  record->name = std::move(name);
  record->paramCount = std::tuple_size_v<typename Traits::Args>;
  record->invoke = &Invoker<typename Traits::Return, typename Traits::Args>::template Static<F>;
  record->matches = &ArgMatcher<typename Traits::Args>::Matches;
  // The null tuple pointer only carries the argument types into the lambda, where A can be
  // deduced; it is not dereferenced. The result looks like "(X, Y) -> Z".
  record->signature =
      []<class... A>(std::tuple<A...>*) { return SignatureOf<A...>(); }(static_cast<typename Traits::Args*>(nullptr)) +
      " -> " + ResultName<typename Traits::Return>();
  return record;
}

template <class T, class F>
std::unique_ptr<FunctionRecord> MakeMethod(std::string name, F f, const ClassInfo* cls) {
  using Traits = FunctionTraits<F>;
  auto record = std::make_unique<TypedRecord<F>>(std::move(f));
  record->name = std::move(name);
  record->self = cls;
  // Index 1 holds self in a call made with ":", so parameters begin at 2. ArgMatcher and
  // InvokeWith both start from this number.
  record->firstArg = 2;
  if constexpr (Traits::isMember) {
    // Methods inherited from a C++ base of T may be bound on T directly, as the member pointer is
    // applied to a T*.
    static_assert(std::is_base_of_v<typename Traits::Class, T>, "the method belongs to another class");
    record->paramCount = std::tuple_size_v<typename Traits::Args>;
    record->invoke = &Invoker<typename Traits::Return, typename Traits::Args>::template Member<T, F>;
    record->matches = &ArgMatcher<typename Traits::Args>::Matches;
    record->signature = []<class... A>(std::tuple<A...>*) { return SignatureOf<A...>("self"); }(
                            static_cast<typename Traits::Args*>(nullptr)) +
                        " -> " + ResultName<typename Traits::Return>();
  } else {
    using Split = SplitSelf<T, typename Traits::Args>;
    using Self = typename Split::SelfType;
    // Reduces T&, const T& and T* to the bare class and lets self be a base of T too, so one
    // lambda can serve several derived classes.
    static_assert(std::is_convertible_v<T*, std::remove_cvref_t<std::remove_pointer_t<Self>>*>,
                  "a method lambda takes self (T& or T*) first");
    record->paramCount = std::tuple_size_v<typename Split::Rest>;
    // Again a null pointer for deduction: the lambda unpacks the remaining argument types and
    // yields the address of the matching Call.
    record->invoke = []<class... A>(std::tuple<A...>*) {
      return &SelfLambdaInvoker<T, typename Traits::Return, Self, A...>::template Call<F>;
    }(static_cast<typename Split::Rest*>(nullptr));
    record->matches = &ArgMatcher<typename Split::Rest>::Matches;
    record->signature = []<class... A>(std::tuple<A...>*) { return SignatureOf<A...>("self"); }(
                            static_cast<typename Split::Rest*>(nullptr)) +
                        " -> " + ResultName<typename Traits::Return>();
  }
  return record;
}

// The pieces of one class binding, gathered until the binder finishes.
struct PendingClass {
  std::string luaName;
  ClassInfo* info = nullptr;
  const ClassInfo* base = nullptr;
  // Each name owns a list of records, which is how several callables under one name become an
  // overload set.
  std::vector<std::pair<std::string, std::vector<std::unique_ptr<FunctionRecord>>>> methods, statics;
  // One record per entry, as property access has no overloads to choose from.
  std::vector<std::pair<std::string, std::unique_ptr<FunctionRecord>>> getters, setters, staticGetters, staticSetters;
  std::vector<std::pair<std::string, Value>> constants;
  ClassDoc doc;

  void AddTo(std::vector<std::pair<std::string, std::vector<std::unique_ptr<FunctionRecord>>>>& list, std::string name,
             std::unique_ptr<FunctionRecord> record);
};

// The returned pointer is stored in every instance record, in derived classes and for engine types
// in Core::byEngineType, so it has to stay valid for as long as those can be used.
ClassInfo* RegisterClass(lua_State* L, std::type_index type, std::string luaName);
void FinishClass(lua_State* L, PendingClass& pending);

}  // namespace detail

// Meant as a temporary: chained calls return *this, and the end of the statement destroys the
// object and finishes the binding. Keeping it in a named variable delays that to the end of the
// scope.
template <class T>
class Class {
 public:
  Class(State& state, std::string luaName) : L_(state.L()) {
    pending_.luaName = luaName;
    pending_.info = detail::RegisterClass(L_, std::type_index(typeid(T)), std::move(luaName));
    // Copied from pending_ because the luaName parameter has been moved from by now.
    pending_.doc.luaName = pending_.luaName;
    // Types derived from Object can also be found by their engine type, which allows an Object* to
    // be matched to a Lua class at run time.
    if constexpr (std::is_base_of_v<Object, T>) {
      pending_.info->engineType = &T::StaticType();
      // An unchecked downcast: it may be used only on an object already known to be a T.
      pending_.info->fromObject = [](Object* object) -> void* { return static_cast<T*>(object); };
      Core::Of(L_).byEngineType[&T::StaticType()] = pending_.info;
    }
  }
  ~Class() { detail::FinishClass(L_, pending_); }
  // A copy would finish the same class a second time in its own destructor.
  Class(const Class&) = delete;
  Class& operator=(const Class&) = delete;

  // Inherits the bound members of B. REQUIRES: B is bound already.
  template <class B>
  Class& Base() {
    static_assert(std::is_base_of_v<B, T>);
    const ClassInfo* base = FindClass<B>(L_);
    if (!base) throw std::logic_error("bind the base class before " + pending_.luaName);
    pending_.base = base;
    pending_.info->base = base;
    // Goes through T* first, because with multiple inheritance the B part may lie at another
    // address and a direct cast from void* would miss that shift.
    pending_.info->toBase = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
    pending_.doc.base = base->luaName;
    return *this;
  }

  // obj:Name(...): a member function pointer, or a lambda taking self first.
  template <class F>
  Class& Method(const std::string& name, F f) {
    auto record = detail::MakeMethod<T>(Qualified(":", name), std::move(f), pending_.info);
    // Has to come before the record is moved into pending_, since it reads the signature from it.
    Doc("method", name, record->signature);
    pending_.AddTo(pending_.methods, name, std::move(record));
    return *this;
  }
  // Class.Name(...): a function pointer or a lambda.
  template <class F>
  Class& StaticMethod(const std::string& name, F f) {
    auto record = detail::MakeStatic(Qualified(".", name), std::move(f));
    Doc("static method", name, record->signature);
    pending_.AddTo(pending_.statics, name, std::move(record));
    return *this;
  }
  // A raw lua_CFunction for the rare member that needs the whole stack.
  Class& RawStaticMethod(const std::string& name, lua_CFunction function, std::string signature);

  // obj.Name: getter `V (T::*)() const` or lambda `V(T&)`; setter `void (T::*)(V)` or
  // lambda `void(T&, V)`; no setter makes it read-only.
  template <class G, class S = std::nullptr_t>
  Class& Property(const std::string& name, G getter, S setter = nullptr) {
    auto get = detail::MakeMethod<T>(Qualified(".", name), std::move(getter), pending_.info);
    // Takes the property type from the getter: in "(self) -> number" the arrow is found at 7, and
    // the text from 10 on is "number". This too must precede the move of get.
    std::string type = get->signature.substr(get->signature.rfind("-> ") + 3);
    pending_.getters.emplace_back(name, std::move(get));
    bool writable = !std::is_same_v<S, std::nullptr_t>;
    // Decided at compile time because MakeMethod cannot be instantiated for nullptr_t.
    if constexpr (!std::is_same_v<S, std::nullptr_t>)
      pending_.setters.emplace_back(name,
                                    detail::MakeMethod<T>(Qualified(".", name), std::move(setter), pending_.info));
    Doc("property", name, type + (writable ? " (read, write)" : " (read)"));
    return *this;
  }
  // A public data member, read and written.
  template <class V, class C>
  Class& Field(const std::string& name, V C::*member) {
    // The member may belong to a base C of T. The getter returns V by value, so changing the value
    // a script has read does not by itself change the object; it has to be assigned back.
    return Property(
        name, [member](T& self) -> V { return self.*member; },
        [member](T& self, V value) { self.*member = std::move(value); });
  }
  // Class.Name: getter `V()`, setter `void(V)`.
  template <class G, class S = std::nullptr_t>
  Class& StaticProperty(const std::string& name, G getter, S setter = nullptr) {
    auto get = detail::MakeStatic(Qualified(".", name), std::move(getter));
    std::string type = get->signature.substr(get->signature.rfind("-> ") + 3);
    pending_.staticGetters.emplace_back(name, std::move(get));
    bool writable = !std::is_same_v<S, std::nullptr_t>;
    if constexpr (!std::is_same_v<S, std::nullptr_t>)
      pending_.staticSetters.emplace_back(name, detail::MakeStatic(Qualified(".", name), std::move(setter)));
    Doc("static property", name, type + (writable ? " (read, write)" : " (read)"));
    return *this;
  }
  // Class.Name: a fixed value.
  template <class V>
  Class& Constant(const std::string& name, const V& value) {
    // Exactly one stack slot is captured and popped, so V must be a type that pushes a single
    // value.
    Stack<V>::Push(L_, value);
    pending_.constants.emplace_back(name, Value::FromStack(L_, -1));
    lua_pop(L_, 1);
    Doc("constant", name, Stack<V>::Name());
    return *this;
  }
  // Class.Name.Member: a table of integers.
  template <class E>
  Class& Enum(const std::string& name, std::initializer_list<std::pair<const char*, E>> values) {
    lua_createtable(L_, 0, static_cast<int>(values.size()));
    std::string members;
    for (const auto& [key, value] : values) {
      // Puts the integer above the table, which is why the table is at -2 below; lua_setfield then
      // pops the integer. The table is new and has no metatable, so no script code can run here.
      lua_pushinteger(L_, static_cast<lua_Integer>(value));
      lua_setfield(L_, -2, key);
      members +=
          (members.empty() ? "" : ", ") + std::string(key) + " = " + std::to_string(static_cast<long long>(value));
    }
    // The table is kept as an ordinary constant. Members A = 0 and B = 1 are documented as "{ A =
    // 0, B = 1 }".
    pending_.constants.emplace_back(name, Value::FromStack(L_, -1));
    lua_pop(L_, 1);
    Doc("enum", name, "{ " + members + " }");
    return *this;
  }

 private:
  // Makes the name shown in error messages: ":" for instance methods, "." for the rest, as in
  // "Tests.Counter:Fail" and "Tests.Counter.Sum".
  std::string Qualified(const char* separator, const std::string& name) const {
    return pending_.luaName + separator + name;
  }
  void Doc(const char* kind, const std::string& name, const std::string& signature) {
    pending_.doc.members.push_back({kind, name, signature});
  }

  lua_State* L_;
  // Filled by the chained calls and consumed once, by the destructor.
  detail::PendingClass pending_;
};

template <class T>
Class<T>& Class<T>::RawStaticMethod(const std::string& name, lua_CFunction function, std::string signature) {
  // No FunctionRecord is made, so arguments are not checked or converted, and exceptions are not
  // caught unless the function does it, for example by being a Guarded<Body>.
  lua_pushcfunction(L_, function);
  pending_.constants.emplace_back(name, Value::FromStack(L_, -1));
  lua_pop(L_, 1);
  Doc("static method", name, std::move(signature));
  return *this;
}

// A namespace-level enumeration: Namespace.Name.Member = integer.
template <class E>
void BindEnum(State& state, const std::string& qualifiedName, std::initializer_list<std::pair<const char*, E>> values) {
  // "Kestrin.Runtime.Mode" splits at 15 into the namespace "Kestrin.Runtime" and the name "Mode".
  // Without a dot, npos + 1 wraps to 0 below, so the whole string becomes the name.
  size_t dot = qualifiedName.rfind('.');
  Table ns = state.Namespace(dot == std::string::npos ? "" : qualifiedName.substr(0, dot));
  Table table = state.NewTable();
  std::string members;
  for (const auto& [key, value] : values) {
    table.RawSet(std::string(key), static_cast<lua_Integer>(value));
    members += (members.empty() ? "" : ", ") + std::string(key) + " = " + std::to_string(static_cast<long long>(value));
  }
  ns.RawSet(qualifiedName.substr(dot + 1), table);
  state.AddDoc(ClassDoc{qualifiedName, "", {{"enum", qualifiedName.substr(dot + 1), "{ " + members + " }"}}});
}

}  // namespace kestrin::engine::lua
