#pragma once
// How screen designs reach into components. A component describes its design-settable fields to
// a Fields visitor, and registers its public handlers by name in a Handlers table, so that a
// design can say "onClick": "telaLivros.chamaMenu" and bind a control to it.

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/geometry.h"

namespace platform {

class Object;
class Component;

// A screen design that cannot be built; the message names the file and the name at fault.
class DesignError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An argument carried by a bound call: none, a flag, a number, a text or an object.
struct Value {
  enum class Kind { None, Bool, Int, Float, Text, ObjectRef };
  Kind kind = Kind::None;
  bool b = false;
  double number = 0;
  std::string text;
  Object* object = nullptr;

  static Value none() { return {}; }
  static Value of(bool v) { Value x; x.kind = Kind::Bool; x.b = v; x.number = v; return x; }
  static Value of(int v) { Value x; x.kind = Kind::Int; x.number = v; return x; }
  static Value of(float v) { Value x; x.kind = Kind::Float; x.number = v; return x; }
  static Value of(std::string v) { Value x; x.kind = Kind::Text; x.text = std::move(v); return x; }
  static Value of(Object* v) { Value x; x.kind = Kind::ObjectRef; x.object = v; return x; }

  int as_int() const { return static_cast<int>(number); }
  float as_float() const { return static_cast<float>(number); }
  bool as_bool() const { return kind == Kind::Bool ? b : number != 0; }
};

class Handlers {
 public:
  using Fn = std::function<void(const Value&)>;
  Handlers() = default;
  // A table whose member handlers run on this component.
  explicit Handlers(Component* owner) : owner_(owner) {}

  // A member of the component as a handler, its argument taken by its parameter's type:
  // h.add("send", &telaLogin::send); h.add("trocaVol", &telaPlay::trocaVol) (a float).
  template <typename C>
  void add(const std::string& name, void (C::*fn)()) {
    add(name, std::function<void()>([self = self<C>(), fn] { (self->*fn)(); }));
  }
  template <typename C, typename Arg>
  void add(const std::string& name, void (C::*fn)(Arg)) {
    using A = std::remove_cvref_t<Arg>;
    C* me = self<C>();
    auto call = [me, fn](A v) { (me->*fn)(v); };
    if constexpr (std::is_same_v<A, bool>) add_bool(name, call);
    else if constexpr (std::is_same_v<A, int>) add_int(name, call);
    else if constexpr (std::is_same_v<A, float>) add_float(name, call);
    else if constexpr (std::is_same_v<A, std::string>) add_text(name, [me, fn](const std::string& v) { (me->*fn)(v); });
    else if constexpr (std::is_same_v<A, Object*>) add_object(name, call);
    else static_assert(sizeof(A) == 0, "a handler takes nothing, a bool, an int, a float, a text or an object");
  }

  void add(const std::string& name, std::function<void()> fn);
  void add_int(const std::string& name, std::function<void(int)> fn);
  void add_float(const std::string& name, std::function<void(float)> fn);
  void add_bool(const std::string& name, std::function<void(bool)> fn);
  void add_text(const std::string& name, std::function<void(const std::string&)> fn);
  void add_object(const std::string& name, std::function<void(Object*)> fn);
  const Fn* find(std::string_view name) const;

 private:
  template <typename C>
  C* self() const {
    static_assert(std::is_base_of_v<Component, C>, "a member handler belongs to a component");
    return static_cast<C*>(owner_);
  }

  Component* owner_ = nullptr;
  std::map<std::string, Fn, std::less<>> table_;
};

// A list of calls raised together: bindings made by a screen design plus listeners added in code.
class Event {
 public:
  struct Binding {
    Component* target = nullptr;
    std::string handler;
    bool has_argument = false;  // a fixed argument from the design; else the raised value passes
    Value argument;
  };

  void add_binding(Binding binding) { bindings_.push_back(std::move(binding)); }
  int add_listener(std::function<void(const Value&)> listener);
  int add_listener(std::function<void()> listener);
  void remove_listener(int id);
  void clear_listeners() { listeners_.clear(); }
  void clear() { bindings_.clear(); listeners_.clear(); }
  bool empty() const { return bindings_.empty() && listeners_.empty(); }
  const std::vector<Binding>& bindings() const { return bindings_; }

  void raise(const Value& value = Value::none()) const;

 private:
  std::vector<Binding> bindings_;
  std::vector<std::pair<int, std::function<void(const Value&)>>> listeners_;
  int next_id_ = 1;
};

// The fields a component offers to screen designs. The design loader implements it; a field
// absent from the design keeps its initial value.
class Fields {
 public:
  virtual ~Fields() = default;
  virtual void flag(std::string_view name, bool& value) = 0;
  virtual void integer(std::string_view name, int& value) = 0;
  virtual void real(std::string_view name, float& value) = 0;
  virtual void text(std::string_view name, std::string& value) = 0;
  virtual void texts(std::string_view name, std::vector<std::string>& value) = 0;
  virtual void vec2(std::string_view name, Vec2& value) = 0;
  virtual void vec3(std::string_view name, Vec3& value) = 0;
  virtual void color(std::string_view name, Color& value) = 0;
  // A reference to another object of the design, by name or path; resolved once the whole tree
  // exists.
  virtual void object(std::string_view name, std::function<void(Object*)> setter) = 0;
  virtual void objects(std::string_view name, std::function<void(std::vector<Object*>)> setter) = 0;
  // A reference the component cannot do without: a design that does not set it fails to load,
  // naming the file and the field, so the component never meets it null.
  virtual void required_object(std::string_view name, std::function<void(Object*)> setter) {
    object(name, std::move(setter));
  }
  virtual void event(std::string_view name, Event& event) = 0;
  // A nested settings record.
  virtual void record(std::string_view name, const std::function<void(Fields&)>& describe) = 0;

  void object(std::string_view name, Object*& target) {
    object(name, [&target](Object* o) { target = o; });
  }
  void objects(std::string_view name, std::vector<Object*>& target) {
    objects(name, [&target](std::vector<Object*> v) { target = std::move(v); });
  }
  void required(std::string_view name, Object*& target) {
    required_object(name, [&target](Object* o) { target = o; });
  }
  // A reference to a component of a type on the named object.
  template <typename T>
  void component(std::string_view name, T*& target);
  // The same, required: the object must exist and carry a T.
  template <typename T>
  void required_component(std::string_view name, T*& target);
};

}  // namespace platform

#include "platform/scene/object.h"

template <typename T>
void platform::Fields::component(std::string_view name, T*& target) {
  object(name, [&target](Object* o) { target = o ? o->get<T>() : nullptr; });
}

template <typename T>
void platform::Fields::required_component(std::string_view name, T*& target) {
  required_object(name, [&target](Object* o) {
    target = o ? o->get<T>() : nullptr;
    if (!target) throw DesignError("\"" + (o ? o->name() : std::string()) + "\" has no " + T::kType);
  });
}
