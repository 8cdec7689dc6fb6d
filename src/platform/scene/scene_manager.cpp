/*
 * Queues scene loads and unloads until apply_pending() carries them out, so a request does not end
 * the scene that is making it. A load in place builds its scene first and then replaces the loaded
 * ones; an additive load appends, which keeps the current screen at the front. The persistent
 * scene sits outside that list and is shut down only by clear().
 */
#include "platform/scene/scene_manager.h"

#include "platform/host/log.h"
#include "platform/scene/engine.h"

namespace platform {

namespace {

// The loaded scenes change: what the engine's find() remembered may no longer hold.
void forget_found() {
  if (Engine* e = Engine::current()) e->forget_all_found();
}

}  // namespace

// Activated at once, so active roots added to it later wake on arrival.
SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("__persistent", -1)) {
  persistent_->activate();
}

SceneManager::~SceneManager() { clear(); }

int SceneManager::build_index_of(const std::string& name) const {
  for (std::size_t i = 0; i < build_list_.size(); ++i)
    if (build_list_[i] == name) return static_cast<int>(i);
  return -1;
}

void SceneManager::load(const std::string& name, LoadMode mode) {
  pending_.push_back({Request::Kind::Load, name, mode});
}

void SceneManager::load(int build_index, LoadMode mode) {
  if (build_index < 0 || build_index >= static_cast<int>(build_list_.size())) {
    log::error("SCENE ::: no scene at build position " + std::to_string(build_index));
    return;
  }
  load(build_list_[build_index], mode);
}

void SceneManager::unload(const std::string& name) {
  pending_.push_back({Request::Kind::Unload, name, LoadMode::Additive});
}

bool SceneManager::apply_pending() {
  if (pending_.empty()) return true;
  // Requests made by hooks while these run land in the emptied pending_ and wait for the next
  // call, leaving this loop's vector unchanged.
  auto requests = std::move(pending_);
  pending_.clear();
  // The first load in place wins: it ends the scene whose tasks asked for the others.
  bool ok = true;
  for (auto& r : requests) {
    // With additive A, then single B, then single C queued, only B is loaded; A and C are dropped
    // even if B fails to build.
    if (r.kind == Request::Kind::Load && r.mode == LoadMode::Single) {
      ok = load_now(r.name, r.mode);
      return ok;
    }
  }
  for (auto& r : requests) {
    if (r.kind == Request::Kind::Load) {
      ok = load_now(r.name, r.mode) && ok;
    } else {
      for (auto it = scenes_.begin(); it != scenes_.end(); ++it) {
        // The front scene is never unloaded by name; it goes when a load in place replaces it.
        if ((*it)->name() == r.name && it != scenes_.begin()) {
          auto doomed = std::move(*it);
          forget_found();
          scenes_.erase(it);
          doomed->shut_down();
          break;
        }
      }
    }
  }
  return ok;
}

bool SceneManager::load_now(const std::string& name, LoadMode mode) {
  if (!builder_) return false;
  std::unique_ptr<Scene> scene;
  building_in_place_ = mode == LoadMode::Single;
  // Loaded scenes are untouched until the build succeeds, so a throw or a null result leaves the
  // current screen running.
  try {
    scene = builder_(name, build_index_of(name));
    building_in_place_ = false;
  } catch (const std::exception& e) {
    building_in_place_ = false;
    last_error_ = e.what();
    log::error(std::string("SCENE ::: ") + e.what());
    return false;
  }
  if (!scene) {
    last_error_ = "no scene " + name;
    log::error("SCENE ::: no scene " + name);
    return false;
  }
  forget_found();
  if (mode == LoadMode::Single) {
    // With the list moved aside, active() returns null while the old scenes' destroy hooks run.
    auto old = std::move(scenes_);
    scenes_.clear();
    for (auto& s : old) s->shut_down();
    old.clear();
  }
  scenes_.push_back(std::move(scene));
  ++loads_done_;
  log::info("SCENE ::: " + name);
  // Activation comes last, so waking components already find this scene in loaded().
  scenes_.back()->activate();
  return true;
}

std::vector<Scene*> SceneManager::loaded() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) out.push_back(s.get());
  return out;
}

Scene* SceneManager::loaded_scene(const std::string& name) const {
  for (auto& s : scenes_)
    if (s->name() == name) return s.get();
  return nullptr;
}

void SceneManager::clear() {
  forget_found();
  pending_.clear();
  for (auto& s : scenes_) s->shut_down();
  scenes_.clear();
  // The emptied scene object is kept, so references from persistent() stay valid until the manager
  // is destroyed.
  if (persistent_) persistent_->shut_down();
}

}  // namespace platform
