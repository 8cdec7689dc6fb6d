/*
 * Maps type names to factories that build fresh components, so a caller holding just a string can
 * make one. Registration has to come before create(), which returns null for an unknown name.
 */
#pragma once
// The component types that screen designs may name, by their type name.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/component.h"

namespace platform {

class ComponentRegistry {
 public:
  template <typename T>
  void add() {
    factories_[T::kType] = [] { return std::make_unique<T>(); };
  }
  // Registering a type name again replaces its earlier factory.
  void add(std::string type, std::function<std::unique_ptr<Component>()> factory) {
    factories_[std::move(type)] = std::move(factory);
  }
  bool has(std::string_view type) const { return factories_.find(type) != factories_.end(); }
  std::unique_ptr<Component> create(std::string_view type) const {
    auto it = factories_.find(type);
    return it == factories_.end() ? nullptr : it->second();
  }

 private:
  // The transparent std::less<> lets find() take a string_view without building a string.
  std::map<std::string, std::function<std::unique_ptr<Component>()>, std::less<>> factories_;
};

}  // namespace platform
