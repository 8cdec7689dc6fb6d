#pragma once
// A loaded scene: a named tree of screen objects built from a screen design.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/object.h"

namespace platform {

class Scene {
 public:
  Scene(std::string name, int build_index) : name_(std::move(name)), build_index_(build_index) {}
  ~Scene();

  const std::string& name() const { return name_; }
  int build_index() const { return build_index_; }
  bool live() const { return live_; }

  const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
  Object& add_root(std::unique_ptr<Object> root);
  std::unique_ptr<Object> detach_root(Object* root);

  // By name (the first in depth-first order), or by a path of names from a root ("Canvas/BoxMsg").
  Object* find(std::string_view name_or_path) const;
  void find_with_tag(std::string_view tag, std::vector<Object*>& out) const;
  void visit(const std::function<void(Object&)>& fn) const;

  // Makes the scene live: active objects wake up and are enabled.
  void activate();
  // Ends every object: destroy hooks run and every task of the scene's components ends.
  void shut_down();

 private:
  std::string name_;
  int build_index_;
  bool live_ = false;
  std::vector<std::unique_ptr<Object>> roots_;
};

}  // namespace platform
