/*
 * Builds scenes and object templates from JSON designs in two passes. The first walks the tree,
 * creating objects, attaching components and filling their fields, while references and event
 * bindings are queued in a BuildContext. The second, resolve, runs once the roots are in the scope
 * and turns the queued names into pointers and handlers. A template used inside a design goes
 * through both passes on its own before the outer build continues. Parsed files are cached, so a
 * repeated load rebuilds the tree without parsing again; JSON errors surface as DesignError with
 * the file's name.
 */
#include "platform/scene/design_loader.h"

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/scene/component.h"
#include "platform/scene/engine.h"

namespace platform {

using nlohmann::json;

struct DesignLoader::Parsed {
  json doc;
};

namespace {

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DesignError(path + ": cannot read the file");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

json parse_json(const std::string& text, const std::string& file) {
  try {
    return json::parse(text);
  } catch (const json::exception& e) {
    throw DesignError(file + ": not valid JSON: " + e.what());
  }
}

// What a design asks for once the whole tree exists.
struct PendingRef {
  std::function<void(const std::vector<Object*>&)> set;
  std::vector<std::string> refs;
  // In a list a name that matches nothing becomes a null entry; a single reference fails instead.
  bool list = false;
  std::string where;
};
struct PendingBinding {
  // Belongs to a component of the tree being built, so that component has to stay in place until
  // resolve has run.
  Event* event;
  Object* owner;
  json spec;
  std::string where;
};

// State of one build, shared by the Builder and the JsonFields visitors it creates. The build
// functions fill it by position, so the order of the members matters.
struct BuildContext {
  const ComponentRegistry& registry;
  std::string file;
  std::vector<PendingRef> refs;
  std::vector<PendingBinding> bindings;
  std::vector<Object*> scope;  // roots searched first when resolving names
};

// Runs a read of numbers from a design value; a value of the wrong kind is a design error at
// `where`, not a bare JSON error without the file's name.
template <typename Read>
auto read_numbers(const std::string& where, const char* expected, Read read) {
  try {
    return read();
  } catch (const json::exception&) {
    throw DesignError(where + ": " + expected);
  }
}

Color parse_color(const json& v, const std::string& where) {
  constexpr const char* kExpected = "a colour is [r, g, b(, a)] in 0..255 or \"#rrggbb\"";
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    // Checked before the conversion because stoi would accept a sign or a space, and would report
    // bad text with an exception that naming_file does not catch. The search starts at 1 to skip
    // the #.
    bool hex_digits = s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#' && hex_digits) {
      auto hex = [&](int i) { return std::stoi(s.substr(i, 2), nullptr, 16); };
      // "#ff800040" gives 255, 128, 0 and alpha 64; the seven-character form gets alpha 255.
      return Color::rgb255(hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 255);
    }
    throw DesignError(where + ": " + kExpected);
  }
  if (v.is_array() && (v.size() == 3 || v.size() == 4))
    return read_numbers(where, kExpected, [&] {
      return Color::rgb255(v[0].get<int>(), v[1].get<int>(), v[2].get<int>(), v.size() == 4 ? v[3].get<int>() : 255);
    });
  throw DesignError(where + ": " + kExpected);
}

Vec2 parse_vec2(const json& v, const std::string& where) {
  if (!v.is_array() || v.size() != 2) throw DesignError(where + ": expected [x, y]");
  return read_numbers(where, "expected [x, y]", [&] { return Vec2{v[0].get<float>(), v[1].get<float>()}; });
}

Vec3 parse_vec3(const json& v, const std::string& where) {
  if (!v.is_array() || (v.size() != 3 && v.size() != 2)) throw DesignError(where + ": expected [x, y, z]");
  return read_numbers(where, "expected [x, y, z]", [&] {
    // Two numbers are enough: [2, 3] is read as (2, 3, 0).
    return Vec3{v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : 0.f};
  });
}

// The Fields visitor over one JSON object; it remembers which members it used so that an
// unknown field can be reported.
class JsonFields : public Fields {
 public:
  // Keeps references to the JSON value and the context, so both must outlive the visitor. The
  // where text already carries the file's name and becomes the prefix of error messages.
  JsonFields(const json& j, BuildContext& ctx, Object* owner, std::string where)
      : j_(j), ctx_(ctx), owner_(owner), where_(std::move(where)) {}

  // A missing member leaves the variable alone, so the component's default, or the value a
  // template gave it, stays.
  void flag(std::string_view n, bool& v) override { if (auto* x = take(n)) v = as<bool>(*x, n); }
  void integer(std::string_view n, int& v) override { if (auto* x = take(n)) v = as<int>(*x, n); }
  void real(std::string_view n, float& v) override { if (auto* x = take(n)) v = as<float>(*x, n); }
  void text(std::string_view n, std::string& v) override { if (auto* x = take(n)) v = as<std::string>(*x, n); }
  void texts(std::string_view n, std::vector<std::string>& v) override {
    if (auto* x = take(n)) v = as<std::vector<std::string>>(*x, n);
  }
  void vec2(std::string_view n, Vec2& v) override { if (auto* x = take(n)) v = parse_vec2(*x, at(n)); }
  void vec3(std::string_view n, Vec3& v) override { if (auto* x = take(n)) v = parse_vec3(*x, at(n)); }
  void color(std::string_view n, Color& v) override { if (auto* x = take(n)) v = parse_color(*x, at(n)); }
  void object(std::string_view n, std::function<void(Object*)> setter) override {
    const json* x = take(n);
    // An explicit null counts as no reference: the setter is not called, yet the member is marked
    // as used.
    if (!x || x->is_null()) return;
    object_ref(n, *x, std::move(setter));
  }
  void required_object(std::string_view n, std::function<void(Object*)> setter) override {
    const json* x = take(n);
    if (!x || x->is_null()) throw DesignError(at(n) + ": a required reference is missing");
    object_ref(n, *x, std::move(setter));
  }
  void objects(std::string_view n, std::function<void(std::vector<Object*>)> setter) override {
    const json* x = take(n);
    if (!x || x->is_null()) return;
    PendingRef r{[setter](const std::vector<Object*>& v) { setter(v); },
                 as<std::vector<std::string>>(*x, n), true, at(n)};
    ctx_.refs.push_back(std::move(r));
  }
  void event(std::string_view n, Event& e) override {
    const json* x = take(n);
    if (!x || x->is_null()) return;
    ctx_.bindings.push_back({&e, owner_, *x, at(n)});
  }
  void record(std::string_view n, const std::function<void(Fields&)>& describe) override {
    const json* x = take(n);
    // Without the member describe is not run at all, so a required reference inside an absent
    // record raises no error.
    if (!x) return;
    if (!x->is_object()) throw DesignError(at(n) + ": expected an object");
    // The nested visitor shares the context, so its references join the same queue, and it checks
    // its own members; the outer one only sees the record as used.
    JsonFields nested(*x, ctx_, owner_, at(n));
    describe(nested);
    nested.check_all_used();
  }

  // Call it after describe, since only the members asked for by then count as used. The extra
  // names are those the caller reads by itself.
  void check_all_used(const std::set<std::string>& also_allowed = {}) const {
    for (auto it = j_.begin(); it != j_.end(); ++it)
      if (!used_.count(it.key()) && !also_allowed.count(it.key()))
        throw DesignError(where_ + ": unknown field \"" + it.key() + "\"");
  }

 private:
  const json* take(std::string_view n) {
    auto it = j_.find(std::string(n));
    if (it == j_.end()) return nullptr;
    used_.insert(std::string(n));
    return &*it;
  }
  std::string at(std::string_view n) const { return where_ + "." + std::string(n); }
  void object_ref(std::string_view n, const json& x, std::function<void(Object*)> setter) {
    PendingRef r{[setter](const std::vector<Object*>& v) { setter(v.empty() ? nullptr : v.front()); },
                 {as<std::string>(x, n)}, false, at(n)};
    ctx_.refs.push_back(std::move(r));
  }
  template <typename T>
  T as(const json& x, std::string_view n) const {
    try {
      return x.get<T>();
    } catch (const json::exception&) {
      throw DesignError(at(n) + ": value of the wrong kind");
    }
  }

  const json& j_;
  BuildContext& ctx_;
  Object* owner_;
  std::string where_;
  std::set<std::string> used_;
};

struct AnchorPreset {
  const char* name;
  Vec2 min, max;
};
// x runs from left to right and y from top to bottom, both 0 to 1. Where min and max agree on an
// axis the anchor is a point; where they differ the rectangle stretches along that axis.
constexpr AnchorPreset kAnchors[] = {
    {"center", {0.5f, 0.5f}, {0.5f, 0.5f}},       {"stretch", {0, 0}, {1, 1}},
    {"top-left", {0, 0}, {0, 0}},                 {"top", {0.5f, 0}, {0.5f, 0}},
    {"top-right", {1, 0}, {1, 0}},                {"left", {0, 0.5f}, {0, 0.5f}},
    {"right", {1, 0.5f}, {1, 0.5f}},              {"bottom-left", {0, 1}, {0, 1}},
    {"bottom", {0.5f, 1}, {0.5f, 1}},             {"bottom-right", {1, 1}, {1, 1}},
    {"top-stretch", {0, 0}, {1, 0}},              {"bottom-stretch", {0, 1}, {1, 1}},
    {"left-stretch", {0, 0}, {0, 1}},             {"right-stretch", {1, 0}, {1, 1}},
    {"middle-stretch", {0, 0.5f}, {1, 0.5f}},     {"center-stretch", {0.5f, 0}, {0.5f, 1}},
};

// The order of the steps is part of the rules: the anchor sets a default pivot, an explicit pivot
// replaces it, and the margin comes last because it needs the final pivot and overrides size and
// pos on stretched axes.
void parse_rect(const json& r, RectLayout& l, const std::string& where) {
  static const std::set<std::string> keys{"anchor", "pivot", "pos", "size", "margin"};
  for (auto it = r.begin(); it != r.end(); ++it)
    if (!keys.count(it.key())) throw DesignError(where + ".rect: unknown field \"" + it.key() + "\"");
  if (auto a = r.find("anchor"); a != r.end()) {
    if (a->is_string()) {
      std::string name = a->get<std::string>();
      bool found = false;
      for (auto& p : kAnchors)
        if (name == p.name) {
          l.anchor_min = p.min;
          l.anchor_max = p.max;
          found = true;
        }
      if (!found) throw DesignError(where + ".rect.anchor: unknown anchor \"" + name + "\"");
      // With a corner or edge anchor the pivot sits at the anchor, so pos is that corner's offset.
      l.pivot = {l.anchor_min.x == l.anchor_max.x ? l.anchor_min.x : 0.5f,
                 l.anchor_min.y == l.anchor_max.y ? l.anchor_min.y : 0.5f};
    } else if (a->is_array() && a->size() == 4) {
      // Four plain numbers leave the pivot as it was, unlike a preset.
      l.anchor_min = {(*a)[0].get<float>(), (*a)[1].get<float>()};
      l.anchor_max = {(*a)[2].get<float>(), (*a)[3].get<float>()};
    } else {
      throw DesignError(where + ".rect.anchor: a preset name or [x0, y0, x1, y1]");
    }
  }
  if (auto p = r.find("pivot"); p != r.end()) l.pivot = parse_vec2(*p, where + ".rect.pivot");
  bool stretched_x = l.anchor_min.x != l.anchor_max.x, stretched_y = l.anchor_min.y != l.anchor_max.y;
  // On a stretched axis size is added to the span between the anchors, so 0 fills it exactly and
  // an earlier fixed size would make it too large.
  if (stretched_x || stretched_y) l.size = {stretched_x ? 0.f : l.size.x, stretched_y ? 0.f : l.size.y};
  if (auto s = r.find("size"); s != r.end()) l.size = parse_vec2(*s, where + ".rect.size");
  if (auto p = r.find("pos"); p != r.end()) l.position = parse_vec2(*p, where + ".rect.pos");
  if (auto m = r.find("margin"); m != r.end()) {
    if (!m->is_array() || m->size() != 4) throw DesignError(where + ".rect.margin: [left, top, right, bottom]");
    float left = (*m)[0].get<float>(), top = (*m)[1].get<float>(), right = (*m)[2].get<float>(),
          bottom = (*m)[3].get<float>();
    // The pivot point moves with the margins: for pivot p it sits at left*(1-p) - right*p.
    if (stretched_x) {
      // With top-stretch the pivot is (0.5, 0), so margin [10, 20, 30, 40] gives size.x -40 and
      // position.x 10*0.5 - 30*0.5 = -10. The y axis is not stretched there, so 20 and 40 go
      // unused.
      l.size.x = -(left + right);
      l.position.x = left * (1 - l.pivot.x) - right * l.pivot.x;
    }
    if (stretched_y) {
      l.size.y = -(top + bottom);
      l.position.y = top * (1 - l.pivot.y) - bottom * l.pivot.y;
    }
  }
}

class Builder {
 public:
  Builder(DesignLoader& loader, BuildContext& ctx) : loader_(loader), ctx_(ctx) {}

  // Works depth first and returns a tree the caller owns. Keys are applied on top of the template,
  // so a design states just what differs from it.
  std::unique_ptr<Object> build(const json& j, const std::string& where) {
    if (!j.is_object()) throw DesignError(where + ": an object must be a JSON object");
    std::unique_ptr<Object> o;
    if (auto t = j.find("template"); t != j.end()) {
      // The template comes back with its own references and bindings already resolved, so renaming
      // the instance below does not disturb them.
      o = loader_.load_template(t->get<std::string>());
    } else {
      o = std::make_unique<Object>("");
    }
    std::string name = j.value("name", o->name());
    o->set_name(name);
    std::string here = where + "/" + name;
    static const std::set<std::string> keys{"name", "tag", "active", "rect", "scale", "rotation",
                                            "components", "children", "template", "norect"};
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!keys.count(it.key())) throw DesignError(ctx_.file + ": " + here + ": unknown key \"" + it.key() + "\"");
    if (j.contains("tag")) o->set_tag(j["tag"].get<std::string>());
    if (j.contains("active")) o->set_active(j["active"].get<bool>());
    if (j.value("norect", false)) o->set_has_rect(false);
    if (j.contains("rect")) parse_rect(j["rect"], o->layout(), ctx_.file + ": " + here);
    if (j.contains("scale")) o->set_local_scale(parse_vec3(j["scale"], ctx_.file + ": " + here + ".scale"));
    if (j.contains("rotation"))
      o->set_local_rotation(parse_vec3(j["rotation"], ctx_.file + ": " + here + ".rotation"));
    if (auto cs = j.find("components"); cs != j.end()) {
      for (auto& cj : *cs) add_component(*o, cj, here);
    }
    if (auto ch = j.find("children"); ch != j.end()) {
      for (auto& cj : *ch) o->add_child(build(cj, here));
    }
    return o;
  }

 private:
  void add_component(Object& o, const json& cj, const std::string& here) {
    std::string type = cj.value("type", "");
    // Created even when the object already carries the type; the new one also shows whether the
    // type is known, and is dropped if not attached below.
    auto c = ctx_.registry.create(type);
    if (!c) throw DesignError(ctx_.file + ": " + here + ": unknown component \"" + type + "\"");
    // A template instance may carry the component already: the design then sets its fields.
    Component* target = nullptr;
    // Matching is by type name, so a second entry of the same type on one object sets fields of
    // the first instead of adding another.
    for (auto& existing : o.components())
      if (type == existing->type()) target = existing.get();
    if (!target) target = &o.attach(std::move(c));
    JsonFields fields(cj, ctx_, &o, ctx_.file + ": " + here + ":" + type);
    target->describe(fields);
    fields.check_all_used({"type", "enabled"});
    // A component may start switched off: enabling it later from code runs its enable hook then.
    if (auto e = cj.find("enabled"); e != cj.end()) {
      if (!e->is_boolean()) throw DesignError(ctx_.file + ": " + here + ":" + type + ".enabled: true or false");
      target->set_enabled(e->get<bool>());
    }
  }

  DesignLoader& loader_;
  BuildContext& ctx_;
};

// Where names a design does not hold are looked up: the loaded scenes, unless the design is
// built to replace them.
Engine* outside_scope() {
  Engine* e = Engine::current();
  // With no engine, or while a scene is built in place, a design can only refer to its own
  // objects.
  return e && !e->scenes().building_in_place() ? e : nullptr;
}

// Roots are tried in order and the first match wins. For "Panel/Title/Icon" the first part is
// Panel and the rest Title/Icon: a root named Panel is tried before a Panel deeper down, and if
// neither leads to the rest the next root follows.
Object* find_in(const std::vector<Object*>& scope, const std::string& ref) {
  auto slash = ref.find('/');
  std::string first = ref.substr(0, slash);
  for (Object* root : scope) {
    if (slash == std::string::npos) {
      if (Object* o = root->find_descendant(ref)) return o;
      continue;
    }
    std::string rest = ref.substr(slash + 1);
    if (root->name() == first)
      if (Object* o = root->find_path(rest)) return o;
    if (Object* start = root->find_descendant(first))
      if (Object* o = start->find_path(rest)) return o;
  }
  if (Engine* e = outside_scope()) return e->find(ref);
  return nullptr;
}

Component* find_component_of_type(const std::vector<Object*>& scope, const std::string& type) {
  Component* found = nullptr;
  auto look = [&](Object& o) {
    if (found) return;
    for (auto& c : o.components())
      if (type == c->type()) { found = c.get(); return; }
  };
  for (Object* root : scope) root->visit(look);
  if (!found)
    if (Engine* e = outside_scope()) e->visit_loaded(look);
  return found;
}

Value parse_argument(const json& a, const std::vector<Object*>& scope) {
  if (a.is_boolean()) return Value::of(a.get<bool>());
  // Tested before is_number, which is also true for integers: 3 becomes an int, 3.0 a float.
  if (a.is_number_integer()) return Value::of(a.get<int>());
  if (a.is_number()) return Value::of(a.get<float>());
  if (a.is_string()) {
    std::string s = a.get<std::string>();
    // "@Name" passes an object of the design.
    if (!s.empty() && s[0] == '@') return Value::of(find_in(scope, s.substr(1)));
    return Value::of(s);
  }
  return Value::none();
}

// Accepts one binding or an array of them, in short form as "Shop.open" or as an object with call
// and optional target and arg. Bindings are added in the order written.
void resolve_binding(const PendingBinding& b, const BuildContext& ctx) {
  std::vector<json> specs;
  if (b.spec.is_array()) specs.assign(b.spec.begin(), b.spec.end());
  else specs.push_back(b.spec);
  for (auto& s : specs) {
    std::string call, target_name;
    json arg;
    bool has_arg = false;
    if (s.is_string()) {
      call = s.get<std::string>();
    } else if (s.is_object()) {
      call = s.value("call", "");
      target_name = s.value("target", "");
      // has_arg is kept apart from the value, because an arg of null is still an argument given.
      if (s.contains("arg")) { arg = s["arg"]; has_arg = true; }
    } else {
      throw DesignError(b.where + ": a binding is \"Type.handler\" or {\"call\": ...}");
    }
    auto dot = call.find('.');
    if (dot == std::string::npos) throw DesignError(b.where + ": a binding names \"Type.handler\", not \"" + call + "\"");
    std::string type = call.substr(0, dot), handler = call.substr(dot + 1);
    if (!ctx.registry.has(type)) throw DesignError(b.where + ": unknown component \"" + type + "\"");
    Component* target = nullptr;
    if (!target_name.empty()) {
      Object* o = find_in(ctx.scope, target_name);
      if (!o) throw DesignError(b.where + ": no object \"" + target_name + "\"");
      for (auto& c : o->components())
        if (type == c->type()) target = c.get();
    } else {
      target = find_component_of_type(ctx.scope, type);
    }
    if (!target) throw DesignError(b.where + ": no component \"" + type + "\" to bind to");
    // Asking for the table builds it on first use, so a wrong handler name fails at load time and
    // not when the event fires.
    if (!target->handler_table().find(handler))
      throw DesignError(b.where + ": unknown handler \"" + call + "\"");
    Event::Binding binding{target, handler, has_arg, has_arg ? parse_argument(arg, ctx.scope) : Value::none()};
    b.event->add_binding(std::move(binding));
  }
}

void resolve(BuildContext& ctx) {
  for (auto& r : ctx.refs) {
    std::vector<Object*> found;
    for (auto& name : r.refs) {
      Object* o = find_in(ctx.scope, name);
      if (!o && !r.list) throw DesignError(r.where + ": no object \"" + name + "\"");
      // The null is kept so that positions in the list still match the names in the design.
      found.push_back(o);
    }
    try {
      r.set(found);
    } catch (const DesignError& e) {
      // A setter may refuse the object it is given; its message then gets the place in the design.
      throw DesignError(r.where + ": " + e.what());
    }
  }
  for (auto& b : ctx.bindings) resolve_binding(b, ctx);
}

}  // namespace

DesignLoader::DesignLoader(ComponentRegistry& registry, std::string assets_dir)
    : registry_(registry), assets_dir_(std::move(assets_dir)) {}

// Defined here because the cache holds Parsed through unique_ptr, and Parsed is complete only in
// this file.
DesignLoader::~DesignLoader() = default;

const DesignLoader::Parsed& DesignLoader::parsed(const std::string& path) {
  auto it = cache_.find(path);
  if (it != cache_.end()) return *it->second;
  auto p = std::make_unique<Parsed>();
  p->doc = parse_json(read_text(path), path);
  auto& ref = *p;
  // Stored only after parsing succeeded, so a failed read is tried again next time. The reference
  // stays good while templates add entries, since each document sits in its own allocation.
  cache_[path] = std::move(p);
  return ref;
}

std::vector<std::string> DesignLoader::build_list() const {
  std::string path = assets_dir_ + "/scenes/build.json";
  std::ifstream in(path);
  // No list is taken as an empty one; a file that exists but is malformed is an error.
  if (!in) return {};
  try {
    return json::parse(in).get<std::vector<std::string>>();
  } catch (const json::exception& e) {
    throw DesignError(path + ": " + e.what());
  }
}

// Any value of the wrong kind that no finer check caught still names the design's file.
template <typename Build>
auto naming_file(const std::string& file, Build build) {
  try {
    return build();
  } catch (const json::exception& e) {
    throw DesignError(file + ": " + e.what());
  }
}

static std::unique_ptr<Scene> build_scene(DesignLoader& loader, const ComponentRegistry& registry,
                                          const std::string& name, int index, const json& doc,
                                          const std::string& file) {
  if (!doc.is_object() || !doc.contains("objects"))
    throw DesignError(file + ": a scene design has \"objects\"");
  BuildContext ctx{registry, file, {}, {}, {}};
  auto scene = std::make_unique<Scene>(name, index);
  Builder builder(loader, ctx);
  for (auto& oj : doc["objects"]) {
    Object& root = scene->add_root(builder.build(oj, ""));
    ctx.scope.push_back(&root);
  }
  // Runs after the loop so that objects of one root can refer to those of a later root.
  resolve(ctx);
  return scene;
}

static std::unique_ptr<Object> build_template(DesignLoader& loader, const ComponentRegistry& registry,
                                              const json& doc, const std::string& file) {
  if (!doc.is_object() || !doc.contains("object"))
    throw DesignError(file + ": a template design has \"object\"");
  BuildContext ctx{registry, file, {}, {}, {}};
  Builder builder(loader, ctx);
  auto root = builder.build(doc["object"], "");
  ctx.scope.push_back(root.get());
  // The scope holds just this tree: names from the design that uses the template are not searched
  // here.
  resolve(ctx);
  return root;
}

std::unique_ptr<Scene> DesignLoader::load_scene(const std::string& name, int build_index) {
  std::string path = assets_dir_ + "/scenes/" + name + ".json";
  return naming_file(path, [&] { return build_scene(*this, registry_, name, build_index, parsed(path).doc, path); });
}

std::unique_ptr<Object> DesignLoader::load_template(const std::string& name) {
  std::string path = assets_dir_ + "/templates/" + name + ".json";
  return naming_file(path, [&] { return build_template(*this, registry_, parsed(path).doc, path); });
}

std::unique_ptr<Scene> DesignLoader::scene_from_text(const std::string& name, const std::string& text,
                                                     const std::string& file) {
  // The text is parsed anew on each call and not cached; file only serves error messages, and the
  // build index is -1.
  return naming_file(file, [&] { return build_scene(*this, registry_, name, -1, parse_json(text, file), file); });
}

std::unique_ptr<Object> DesignLoader::template_from_text(const std::string& text, const std::string& file) {
  return naming_file(file, [&] { return build_template(*this, registry_, parse_json(text, file), file); });
}

}  // namespace platform
