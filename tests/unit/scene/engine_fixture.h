#pragma once
// An engine on a stepped clock (1/60 s a frame) over a temporary assets folder that each test
// fills with its own screen designs: scenes/NAME.json, scenes/build.json and templates/NAME.json.
//
//   scene("A", R"({"objects": [...]})");
//   start<Probe>();   // the widgets and the test's own component types
//   load("A");

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/engine.h"
#include "platform/widgets/widgets.h"
#include "support/folder/temp_folder.h"

namespace engine_test {

inline void write_file(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class EngineFixture : public ::testing::Test {
 protected:
  // A scene design; the build list holds the scenes in the order they were written.
  void scene(const std::string& name, const std::string& design) {
    write_file(assets_.file("scenes/" + name + ".json"), design);
    build_.push_back(name);
    std::string list = "[";
    for (std::size_t i = 0; i < build_.size(); ++i) list += (i ? ",\"" : "\"") + build_[i] + "\"";
    write_file(assets_.file("scenes/build.json"), list + "]");
  }
  void template_design(const std::string& name, const std::string& design) {
    write_file(assets_.file("templates/" + name + ".json"), design);
  }

  // Starts the engine over the designs written so far (it reads the build list once).
  template <typename... Types>
  platform::Engine& start() {
    engine_ = std::make_unique<platform::Engine>(
        platform::Engine::Options{assets_.path(), platform::Clock::Mode::Stepped, 1.0 / 60});
    platform::register_widgets(engine_->registry());
    (engine_->registry().add<Types>(), ...);
    return *engine_;
  }

  platform::Engine& engine() { return *engine_; }
  void load(const std::string& name, platform::LoadMode mode = platform::LoadMode::Single) {
    engine_->scenes().load(name, mode);
    engine_->settle();
  }
  platform::Object& find(const std::string& name) {
    platform::Object* o = engine_->find(name);
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
  }
  template <typename T>
  T& get(const std::string& name) {
    T* c = find(name).get<T>();
    if (!c) throw std::runtime_error("no component on " + name);
    return *c;
  }
  std::int64_t frame_number() { return engine_->clock().frame(); }

  const test_support::TempFolder& assets() const { return assets_; }

 private:
  test_support::TempFolder assets_;
  std::vector<std::string> build_;
  std::unique_ptr<platform::Engine> engine_;
};

// A one-object scene design holding the given components (a JSON list).
inline std::string one_object(const std::string& name, const std::string& components) {
  return R"({"objects": [{"name": ")" + name + R"(", "components": )" + components + "}]}";
}

}  // namespace engine_test
