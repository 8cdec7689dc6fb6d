#include "sd_world.h"

#include "core/estado.h"
#include "platform/host/device_path.h"
#include "platform/scene/design_loader.h"
#include "platform/widgets/label.h"

namespace storage_test {

std::unique_ptr<school_fixture::SchoolFixture> SDWorld::school_;

void SDWorld::SetUpTestSuite() { school_ = std::make_unique<school_fixture::SchoolFixture>(); }
void SDWorld::TearDownTestSuite() { school_.reset(); }

void SDWorld::SetUp() {
  reset_static_state();
  school_->clear_faults();
  world_ = std::make_unique<test_support::TestWorld>(school_->world_config());
  school_->point(*world_);
}

void SDWorld::TearDown() {
  world_.reset();
  reset_static_state();
}

std::string SDWorld::data() const { return world_->data_dir(); }

std::string SDWorld::device(const std::string& absolute) const {
  return platform::device_path(world_->settings(), absolute);
}

void SDWorld::android() { world_->settings().platform = platform::HostPlatform::Android; }

std::string SDWorld::message() const {
  platform::Object* box = nullptr;
  world_->engine().visit_loaded([&](platform::Object& o) {
    if (o.name() == "TxtMsg" && !o.destroying()) box = &o;
  });
  auto* text = box ? box->get<platform::Label>() : nullptr;
  return text ? text->text() : "";
}

std::string SDWorld::label(const std::string& object) const {
  platform::Object* o = world_->find(object);
  auto* text = o ? o->get_in_children<platform::Label>() : nullptr;
  return text ? text->text() : "<none>";
}

void SDWorld::load_host(const std::string& design) {
  platform::Engine& engine = world_->engine();
  platform::DesignLoader& designs = engine.designs();
  engine.scenes().set_builder([&designs, design](const std::string& name, int index) {
    if (name == "host") return designs.scene_from_text("host", design, "host.json");
    return designs.load_scene(name, index);
  });
  world_->load("host");
  world_->frame();
}

}  // namespace storage_test
