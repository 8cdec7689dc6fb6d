/*
 * Owns a scene's root objects and walks their trees to look up, wake and end them. Before
 * activate() sets live_, added roots stay dormant; afterwards add_root() wakes an active root on
 * arrival. Changes to the roots also make the current engine, if there is one, drop remembered
 * lookups.
 */
#include "platform/scene/scene.h"

#include "platform/scene/component.h"
#include "platform/scene/engine.h"

namespace platform {

Scene::~Scene() { shut_down(); }

Object& Scene::add_root(std::unique_ptr<Object> root) {
  root->set_scene(this);
  Object& ref = *root;
  if (Engine* e = Engine::current()) e->forget_found(ref);
  roots_.push_back(std::move(root));
  invalidate_screen();
  if (live_ && ref.active_self()) ref.propagate_activation(false, true);
  return ref;
}

std::unique_ptr<Object> Scene::detach_root(Object* root) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it) {
    if (it->get() == root) {
      // Runs while the root still belongs to the scene, so its components are disabled before
      // ownership passes to the caller.
      root->propagate_activation(root->active_self(), false);
      auto out = std::move(*it);
      if (Engine* e = Engine::current()) e->forget_all_found();
      roots_.erase(it);
      out->set_scene(nullptr);
      invalidate_screen();
      return out;
    }
  }
  return nullptr;
}

Object* Scene::find(std::string_view name) const {
  // "Canvas/BoxMsg/BtnOk" splits into "Canvas" and "BoxMsg/BtnOk". Within each root, only the
  // first descendant with the leading name is tried as a start.
  if (name.find('/') != std::string_view::npos) {
    auto slash = name.find('/');
    std::string_view first = name.substr(0, slash);
    for (auto& r : roots_) {
      if (r->destroying()) continue;
      if (r->name() == first)
        if (Object* o = r->find_path(name.substr(slash + 1))) return o;
      // A path may also start below a root.
      if (Object* start = r->find_descendant(first))
        if (Object* o = start->find_path(name.substr(slash + 1))) return o;
    }
    return nullptr;
  }
  for (auto& r : roots_)
    if (Object* o = r->find_descendant(name)) return o;
  return nullptr;
}

void Scene::find_with_tag(std::string_view tag, std::vector<Object*>& out) const {
  visit([&](Object& o) {
    if (o.tag() == tag && !o.destroying()) out.push_back(&o);
  });
}

void Scene::visit(const std::function<void(Object&)>& fn) const {
  // Indexes stay usable if fn adds a root and roots_ reallocates; iterators would not.
  for (std::size_t i = 0; i < roots_.size(); ++i) roots_[i]->visit(fn);
}

void Scene::activate() {
  if (live_) return;
  live_ = true;
  for (std::size_t i = 0; i < roots_.size(); ++i)
    if (roots_[i]->active_self()) roots_[i]->propagate_activation(false, true);
}

void Scene::shut_down() {
  // Destroy hooks run across the whole scene before roots_ is cleared, so a hook never meets a
  // root already freed here. A repeated call finds no roots.
  for (auto& r : roots_)
    r->visit([](Object& o) {
      for (auto& c : o.components()) c->lifecycle_destroy();
    });
  if (Engine* e = Engine::current()) e->forget_all_found();
  roots_.clear();
  live_ = false;
  invalidate_screen();
}

}  // namespace platform
