/*
 * Runs each frame as a series of steps with settle() in between, so that queued destruction and
 * scene loads happen between walks of the tree and not inside them. Walks and searches cover the
 * loaded scenes first and the persistent one last. Plain-name finds are cached in found_, which
 * the object tree has to keep honest through the forget calls whenever an answer could change.
 */
#include "platform/scene/engine.h"

#include "platform/host/log.h"
#include "platform/scene/component.h"
#include "platform/scene/design_loader.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine(Options options)
    : options_(std::move(options)),
      screen_size_(options_.screen_size),
      clock_(options_.clock_mode, options_.step_seconds),
      scheduler_(clock_) {
  // The destructor puts this engine back as current, so engines that overlap have to be destroyed
  // in reverse order of creation.
  previous_ = g_current;
  g_current = this;
  designs_ = std::make_unique<DesignLoader>(registry_, options_.assets_dir);
  scenes_.set_builder([this](const std::string& name, int index) {
    return designs_->load_scene(name, index);
  });
  scenes_.set_build_list(designs_->build_list());
}

Engine::~Engine() {
  // Scenes go down while this engine is still current, because objects reach the destroy queue and
  // the find cache through Engine::current(); what teardown queues is flushed next.
  scenes_.clear();
  flush_destroyed();
  scheduler_.stop_all();
  g_current = previous_;
}

Engine* Engine::current() { return g_current; }

void Engine::set_screen_size(Vec2 size) {
  screen_size_ = size;
  invalidate_screen();
}

void Engine::frame() {
  clock_.tick();
  if (on_pump) on_pump();
  if (on_input) on_input();
  settle();
  // Components created by the pumps or input can start here and get their first update in the same
  // frame; ones created during an update wait for the next frame's pass.
  start_new_components();
  settle();
  update_components();
  settle();
  scheduler_.resume_due();
  settle();
  if (on_draw) on_draw();
  scheduler_.resume_end_of_frame();
  settle();
}

bool Engine::run_until(const std::function<bool()>& condition, int max_frames) {
  for (int i = 0; i < max_frames; ++i) {
    if (condition()) return true;
    frame();
  }
  return condition();
}

void Engine::run_frames(int count) {
  for (int i = 0; i < count; ++i) frame();
}

// Loads that keep asking for further loads cannot hold the frame: after 8 rounds the rest stays
// pending until the next call.
void Engine::settle() {
  flush_destroyed();
  // A load can start components whose wake-up asks for another load; settle until quiet.
  for (int i = 0; i < 8 && scenes_.has_pending(); ++i) {
    scenes_.apply_pending();
    flush_destroyed();
  }
}

namespace {
// One walk down the tree, carrying the activity of the ancestors instead of walking up from
// each component: a subtree switched off holds no live component, so it is not entered. A
// destroyed object's own components are left out, its children still visited, as before.
void collect_live(const Object& o, std::vector<Component*>& out) {
  if (!o.active_self()) return;
  if (!o.destroying())
    for (const auto& c : o.components())
      if (c->enabled() && c->live() && c->has_object()) out.push_back(c.get());
  for (const auto& child : o.children()) collect_live(*child, out);
}

void collect_live(const Scene& s, std::vector<Component*>& out) {
  for (const auto& r : s.roots()) collect_live(*r, out);
}
}  // namespace

// The result is a snapshot: components added during the step are not in it, and destroy() leaves
// its pointers valid until settle().
std::vector<Component*> Engine::collect_live_components() const {
  std::vector<Component*> out;
  out.reserve(live_components_seen_);
  for (Scene* s : scenes_.loaded()) collect_live(*s, out);
  collect_live(scenes_.persistent(), out);
  live_components_seen_ = out.size();
  return out;
}

void Engine::start_new_components() {
  for (Component* c : collect_live_components())
    if (!c->started() && c->active_and_enabled()) c->lifecycle_start();
}

void Engine::update_components() {
  for (Component* c : collect_live_components())
    if (c->started() && c->active_and_enabled()) c->update();
}

void Engine::visit_loaded(const std::function<void(Object&)>& fn) const {
  for (Scene* s : scenes_.loaded()) s->visit(fn);
  const_cast<SceneManager&>(scenes_).persistent().visit(fn);
}

Object* Engine::find(std::string_view name) const {
  // Paths are not cached, because the forget calls erase by single object name and could not tell
  // which paths a change affects.
  const bool plain = name.find('/') == std::string_view::npos;
  if (plain) {
    auto known = found_.find(std::string(name));
    if (known != found_.end()) return known->second;
  }
  Object* found = nullptr;
  for (Scene* s : scenes_.loaded()) {
    if ((found = s->find(name))) break;
  }
  if (!found) found = const_cast<SceneManager&>(scenes_).persistent().find(name);
  // A miss is cached as null too, which is why adding an object must erase its names.
  if (plain) found_.emplace(std::string(name), found);
  return found;
}

void Engine::forget_found(const Object& added) {
  if (found_.empty()) return;
  const_cast<Object&>(added).visit([this](Object& o) { found_.erase(o.name()); });
}

Object* Engine::find_with_tag(std::string_view tag) const {
  auto all = find_all_with_tag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<Object*> Engine::find_all_with_tag(std::string_view tag) const {
  std::vector<Object*> out;
  for (Scene* s : scenes_.loaded()) s->find_with_tag(tag, out);
  const_cast<SceneManager&>(scenes_).persistent().find_with_tag(tag, out);
  return out;
}

Object* Engine::instantiate(const std::string& template_name, Object* parent) {
  std::unique_ptr<Object> root;
  try {
    root = designs_->load_template(template_name);
  } catch (const std::exception& e) {
    log::error(std::string("TEMPLATE ::: ") + e.what());
    return nullptr;
  }
  if (parent) return &parent->add_child(std::move(root));
  // Without a parent the instance goes to the last loaded scene, or to the persistent one when
  // none is loaded.
  Scene* top = nullptr;
  auto loaded = scenes_.loaded();
  if (!loaded.empty()) top = loaded.back();
  if (!top) top = &scenes_.persistent();
  return &top->add_root(std::move(root));
}

void Engine::queue_destroy(Object* object) { doomed_.push_back(object); }

void Engine::flush_destroyed() {
  while (!doomed_.empty()) {
    // Taking the batch out first lets destruction hooks queue more objects without disturbing the
    // inner loop; the outer loop picks those up.
    auto doomed = std::move(doomed_);
    doomed_.clear();
    for (Object* o : doomed) {
      // An object may already be gone with its scene or with a parent destroyed before it.
      bool found = false;
      // Only addresses are compared here, since o may dangle; it is dereferenced only after the
      // walk has met it in a tree.
      visit_loaded([&](Object& x) { found = found || &x == o; });
      if (!found) continue;
      if (Object* p = o->parent()) {
        auto owned = p->detach_child(o);
        owned.reset();
      } else if (Scene* s = o->scene()) {
        auto owned = s->detach_root(o);
        owned.reset();
      }
    }
  }
}

}  // namespace platform
