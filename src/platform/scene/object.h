#pragma once
// A screen object: a named node of a scene's tree with a tag, an active flag, a rect (anchored
// position and size inside its parent's rect), local scale and rotation, children and components
// (widgets and behaviours). Objects own their children and components.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/geometry.h"

namespace platform {

class Component;
class Scene;

// Anchored layout inside the parent's rect. Anchors and pivot are fractions of the parent
// (0,0 top-left; 1,1 bottom-right); position is the offset of the pivot from the anchor point;
// size is added to the anchored span (with equal anchors it is the plain size).
struct RectLayout {
  Vec2 anchor_min = {0.5f, 0.5f};
  Vec2 anchor_max = {0.5f, 0.5f};
  Vec2 pivot = {0.5f, 0.5f};
  Vec2 position = {0, 0};
  Vec2 size = {100, 100};
};

class Object {
 public:
  explicit Object(std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void set_name(std::string name);
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }

  // Activity: an object takes part in frames and drawing only when it and all its parents are
  // active. Changing it enables or disables the components of the subtree.
  bool active_self() const { return active_; }
  bool active_in_hierarchy() const;
  void set_active(bool active);

  bool has_rect() const { return has_rect_; }
  void set_has_rect(bool has) { has_rect_ = has; }
  RectLayout& layout() { return layout_; }
  const RectLayout& layout() const { return layout_; }
  void set_anchored_position(Vec2 p);
  Vec2 anchored_position() const { return layout_.position; }
  void set_size(Vec2 s);
  Vec2 size() const { return layout_.size; }

  Vec3 local_scale() const { return scale_; }
  void set_local_scale(Vec3 s);
  Vec3 local_rotation() const { return rotation_; }  // Euler angles, degrees
  void set_local_rotation(Vec3 r);
  // Objects without a rect keep a plain position; objects with one report their pivot on screen.
  Vec3 world_position() const;
  void set_world_position(Vec3 p);
  Vec3 local_position() const;
  void set_local_position(Vec3 p);

  // The rect on screen, in logical pixels, with the scales of the object and its parents.
  Rect screen_rect() const;
  float accumulated_rotation() const;

  Object* parent() const { return parent_; }
  Scene* scene() const;
  const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
  Object* child(std::string_view name) const;
  // A path of names below this object: "BoxMsg/BtnOk".
  Object* find_path(std::string_view path) const;
  // Depth-first search of the subtree (this object included).
  Object* find_descendant(std::string_view name);
  Object& add_child(std::unique_ptr<Object> child);
  Object& add_child(std::string name);
  std::unique_ptr<Object> detach_child(Object* child);
  int sibling_index() const;
  void set_sibling_index(int index);

  // Components.
  template <typename T, typename... Args>
  T& add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  Component& attach(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <typename T>
  T* get() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  T* get_in_children() {
    if (auto* t = get<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->get_in_children<T>()) return t;
    return nullptr;
  }

  // Ends the object at the end of the frame's current step: its components get their destroy
  // hook, their tasks end, and the object leaves its parent.
  void destroy();
  bool destroying() const { return destroying_; }

  void visit(const std::function<void(Object&)>& fn);

  // Internal: set by the scene when the object is a root.
  void set_scene(Scene* scene) { scene_ = scene; }
  void propagate_activation(bool was_active, bool now_active);

 private:
  friend class Scene;
  Rect parent_rect() const;

  std::string name_;
  std::string tag_;
  bool active_ = true;
  bool has_rect_ = true;
  bool destroying_ = false;
  RectLayout layout_;
  Vec3 scale_ = {1, 1, 1};
  Vec3 rotation_ = {0, 0, 0};
  Vec3 plain_position_ = {0, 0, 0};
  Object* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Something changed on screen: the next frame is drawn. Cheap; called by every setter that
// changes what is drawn.
void invalidate_screen();
bool take_screen_invalidation();

}  // namespace platform
