/*
 * Keeps the object tree: layout, activation, lookup, and the moves of objects and components in
 * and out of it. Screen geometry is not stored but computed from the root down on each request, so
 * a setter only changes its own value and raises the redraw flag. Activation hooks run only inside
 * a live scene and only when the effective state, ancestors included, changes. Changes to names or
 * structure also clear the engine's find cache. destroy() only marks and queues; the engine later
 * detaches and frees the object.
 */
#include "platform/scene/object.h"

#include <algorithm>
#include <atomic>

#include "platform/scene/component.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {

// Starts true so that the first check reports a change. Relaxed order is enough because the flag
// publishes no other data.
std::atomic<bool> g_invalid{true};

// The mapping from an object's local coordinates (those of its parent's unscaled rect) to screen.
struct Mapping {
  // Screen = offset + local * scale on each axis; rotation has no part in it.
  float ox = 0, oy = 0, kx = 1, ky = 1;
  Vec2 apply(Vec2 p) const { return {ox + p.x * kx, oy + p.y * ky}; }
  // A zero scale has no inverse, so 1 is used as divisor to keep the result finite.
  Vec2 invert(Vec2 p) const { return {(p.x - ox) / (kx == 0 ? 1 : kx), (p.y - oy) / (ky == 0 ? 1 : ky)}; }
};

Rect screen_bounds() {
  Engine* e = Engine::current();
  Vec2 s = e ? e->screen_size() : Vec2{1280, 720};
  return {0, 0, s.x, s.y};
}

// The anchor reference point and the rect of an object inside its parent's local rect.
void local_layout(const RectLayout& l, const Rect& parent, Vec2& pivot_point, Rect& rect) {
  // The size is added to the span between the anchors. In a 1280-wide parent, anchors 0.5 to 0.5
  // with pivot 0.5, position 0 and width 200 give pivot x 640 and a rect from 540 to 740. Anchors
  // 0 to 1 with width -40 give a width of 1240 starting at 20, a margin of 20 on both sides.
  float ax0 = parent.x + l.anchor_min.x * parent.w, ax1 = parent.x + l.anchor_max.x * parent.w;
  float ay0 = parent.y + l.anchor_min.y * parent.h, ay1 = parent.y + l.anchor_max.y * parent.h;
  float w = (ax1 - ax0) + l.size.x, h = (ay1 - ay0) + l.size.y;
  pivot_point = {ax0 + l.pivot.x * (ax1 - ax0) + l.position.x, ay0 + l.pivot.y * (ay1 - ay0) + l.position.y};
  rect = {pivot_point.x - l.pivot.x * w, pivot_point.y - l.pivot.y * h, w, h};
}

// Walks from the root down: the object's unscaled local rect, and the mapping of its own
// coordinate frame (scaled around its pivot) to screen.
void frame_of(const Object& o, Rect& local, Mapping& own, Mapping& parent_map) {
  if (!o.parent()) {
    parent_map = Mapping{};
    Rect parent = screen_bounds();
    Vec2 pivot;
    if (o.has_rect()) local_layout(o.layout(), parent, pivot, local);
    else { local = parent; pivot = local.center(); }
    Vec3 s = o.local_scale();
    // Scales around the pivot, which must stay where it is: with pivot x 640 and scale 2 the
    // offset is -640, so 640 maps to -640 + 1280 = 640.
    own = {pivot.x - pivot.x * s.x, pivot.y - pivot.y * s.y, s.x, s.y};
    return;
  }
  // An object without a rect takes over its parent's whole local rect, with the centre as pivot,
  // so children below it still have something to anchor to.
  Rect parent_local;
  Mapping parent_own, grand;
  frame_of(*o.parent(), parent_local, parent_own, grand);
  parent_map = parent_own;
  Vec2 pivot;
  if (o.has_rect()) local_layout(o.layout(), parent_local, pivot, local);
  else { local = parent_local; pivot = local.center(); }
  Vec3 s = o.local_scale();
  Mapping scale_about{pivot.x - pivot.x * s.x, pivot.y - pivot.y * s.y, s.x, s.y};
  // The object's own scaling applies first and the parent's mapping after it, so the own offset is
  // multiplied by the parent's scale.
  own = {parent_own.ox + scale_about.ox * parent_own.kx, parent_own.oy + scale_about.oy * parent_own.ky,
         parent_own.kx * s.x, parent_own.ky * s.y};
}

}  // namespace

void invalidate_screen() { g_invalid.store(true, std::memory_order_relaxed); }
// Reads and clears in one exchange, so an invalidation arriving from another thread is either
// returned now or kept for the next call.
bool take_screen_invalidation() { return g_invalid.exchange(false, std::memory_order_relaxed); }

Object::Object(std::string name) : name_(std::move(name)) {}

Object::~Object() {
  // Components get their destroy hook while the children and the sibling components still exist;
  // only then are both lists freed.
  for (auto& c : components_) c->lifecycle_destroy();
  children_.clear();
  components_.clear();
}

bool Object::active_in_hierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

Scene* Object::scene() const {
  const Object* o = this;
  while (o->parent_) o = o->parent_;
  return o->scene_;
}

// Hooks run during the walk may add components and children (by index, so the walk survives
// the lists growing) or switch the object off again: then the rest of it stays asleep.
static void apply_activation(Object& o, bool activate) {
  if (!o.active_self()) return;
  // Only a switch-on can be cut short; a switch-off walk goes on to the end so that what was awake
  // is told.
  auto switched_off = [&] { return activate && !o.active_in_hierarchy(); };
  for (std::size_t i = 0; i < o.components().size() && !switched_off(); ++i) {
    Component& c = *o.components()[i];
    if (activate) c.lifecycle_activate();
    else c.lifecycle_deactivate();
  }
  for (std::size_t i = 0; i < o.children().size() && !switched_off(); ++i) apply_activation(*o.children()[i], activate);
}

void Object::propagate_activation(bool was_active, bool now_active) {
  if (was_active == now_active) return;
  Scene* s = scene();
  if (!s || !s->live()) return;
  if (now_active) {
    apply_activation(*this, true);
  } else {
    // This object itself is inactive now; walk as if it were still on to reach what was on.
    bool saved = active_;
    active_ = true;
    apply_activation(*this, false);
    active_ = saved;
  }
}

void Object::set_active(bool active) {
  if (active_ == active) return;
  // Comparing effective states matters: switching an object on under an inactive parent gives
  // false before and after, so no hook runs until the parent comes on.
  bool before = active_in_hierarchy();
  active_ = active;
  bool after = active_in_hierarchy();
  invalidate_screen();
  propagate_activation(before, after);
}

void Object::set_anchored_position(Vec2 p) { layout_.position = p; invalidate_screen(); }
void Object::set_size(Vec2 s) { layout_.size = s; invalidate_screen(); }
void Object::set_local_scale(Vec3 s) { scale_ = s; invalidate_screen(); }
void Object::set_local_rotation(Vec3 r) { rotation_ = r; invalidate_screen(); }

Vec3 Object::world_position() const {
  if (!has_rect_) return plain_position_;
  Rect local;
  Mapping own, parent_map;
  frame_of(*this, local, own, parent_map);
  // The pivot goes through the parent's mapping alone, as the object's own scale leaves it in
  // place.
  Vec2 pivot{local.x + layout_.pivot.x * local.w, local.y + layout_.pivot.y * local.h};
  Vec2 p = parent_map.apply(pivot);
  return {p.x, p.y, 0};
}

void Object::set_world_position(Vec3 p) {
  if (!has_rect_) { plain_position_ = p; return; }
  Rect local;
  Mapping own, parent_map;
  frame_of(*this, local, own, parent_map);
  Vec2 current_pivot{local.x + layout_.pivot.x * local.w, local.y + layout_.pivot.y * local.h};
  // The target is taken back into the parent's unscaled units before the shift: under a parent
  // scaled by 2, a move of 100 screen pixels changes the position by 50.
  Vec2 wanted = parent_map.invert({p.x, p.y});
  layout_.position = layout_.position + (wanted - current_pivot);
  invalidate_screen();
}

Vec3 Object::local_position() const {
  if (!has_rect_) return plain_position_;
  return {layout_.position.x, layout_.position.y, 0};
}

void Object::set_local_position(Vec3 p) {
  if (!has_rect_) { plain_position_ = p; return; }
  set_anchored_position({p.x, p.y});
}

Rect Object::screen_rect() const {
  Rect local;
  Mapping own, parent_map;
  frame_of(*this, local, own, parent_map);
  // The object's own scale works around its pivot.
  Vec2 pivot{local.x + layout_.pivot.x * local.w, local.y + layout_.pivot.y * local.h};
  Vec2 p = parent_map.apply(pivot);
  // own already includes the scales of the ancestors as well as the object's; rotation is left out
  // of this rect.
  float w = local.w * own.kx, h = local.h * own.ky;
  return {p.x - layout_.pivot.x * w, p.y - layout_.pivot.y * h, w, h};
}

float Object::accumulated_rotation() const {
  float r = 0;
  for (const Object* o = this; o; o = o->parent_) r += o->rotation_.z;
  return r;
}

Object* Object::child(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name && !c->destroying_) return c.get();
  return nullptr;
}

Object* Object::find_path(std::string_view path) const {
  // An empty path gives the object itself, and a trailing slash is ignored: "a/" finds the child
  // a.
  const Object* o = this;
  while (!path.empty() && o) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    o = o->child(part);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Object*>(o);
}

Object* Object::find_descendant(std::string_view name) {
  // Depth first, parent before children. An object being destroyed is passed over, but the ones
  // below it can still be found.
  if (name_ == name && !destroying_) return this;
  for (auto& c : children_)
    if (Object* f = c->find_descendant(name)) return f;
  return nullptr;
}

namespace {

void forget_found(const Object& added) {
  if (Engine* e = Engine::current()) e->forget_found(added);
}

void forget_all_found() {
  if (Engine* e = Engine::current()) e->forget_all_found();
}

}  // namespace

// Only finds of the old and the new name can answer otherwise.
void Object::set_name(std::string name) {
  if (Engine* e = Engine::current()) {
    // The old name may be cached as this object, and the new one as null or as an object that
    // comes later in the walk.
    e->forget_name(name_);
    e->forget_name(name);
  }
  name_ = std::move(name);
}

Object& Object::add_child(std::unique_ptr<Object> child) {
  child->parent_ = this;
  // Only a root carries the scene pointer; scene() climbs to it, so a former root must drop its
  // own here.
  child->scene_ = nullptr;
  Object& ref = *child;
  forget_found(ref);
  children_.push_back(std::move(child));
  invalidate_screen();
  // Runs after linking, since the hooks depend on reaching a live scene through the parent.
  if (ref.active_in_hierarchy()) ref.propagate_activation(false, true);
  return ref;
}

Object& Object::add_child(std::string name) { return add_child(std::make_unique<Object>(std::move(name))); }

std::unique_ptr<Object> Object::detach_child(Object* child) {
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (it->get() == child) {
      bool was = child->active_in_hierarchy();
      // Has to precede clearing parent_, or scene() would no longer find the live scene and the
      // deactivation hooks would be skipped.
      child->propagate_activation(was, false);
      std::unique_ptr<Object> out = std::move(*it);
      forget_all_found();
      children_.erase(it);
      out->parent_ = nullptr;
      invalidate_screen();
      return out;
    }
  }
  return nullptr;
}

int Object::sibling_index() const {
  if (!parent_) return 0;
  auto& v = parent_->children_;
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Object::set_sibling_index(int index) {
  if (!parent_) return;
  auto& v = parent_->children_;
  int from = sibling_index();
  // The index is the final position, counted after removal: moving A to 2 in A B C D gives B C A
  // D.
  index = std::clamp(index, 0, static_cast<int>(v.size()) - 1);
  forget_all_found();
  auto moved = std::move(v[from]);
  v.erase(v.begin() + from);
  v.insert(v.begin() + index, std::move(moved));
  invalidate_screen();
}

Component& Object::attach(std::unique_ptr<Component> component) {
  component->attach_to(this);
  Component& ref = *component;
  components_.push_back(std::move(component));
  Scene* s = scene();
  // On an inactive object, or outside a live scene, the component stays asleep until activation
  // reaches it.
  if (s && s->live() && active_in_hierarchy()) ref.lifecycle_activate();
  return ref;
}

void Object::destroy() {
  if (destroying_) return;
  // From here name lookups skip the object, yet it stays linked and its memory valid until the
  // engine flushes its queue. The flag also keeps it from being queued twice.
  destroying_ = true;
  forget_all_found();
  invalidate_screen();
  if (Engine* e = Engine::current()) e->queue_destroy(this);
}

void Object::visit(const std::function<void(Object&)>& fn) {
  fn(*this);
  // Indexing and rereading the size let fn append children during the walk; those are visited too.
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->visit(fn);
}

}  // namespace platform
