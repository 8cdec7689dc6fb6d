/*
 * Builds a stepped engine for each test, turns the JSON given to load() into a scene, and replaces
 * the sound player with one that writes to a shared log. load() stores the text first, because the
 * scene builder reads it only when the engine asks for the scene.
 */
#include "ui_fixture.h"

#include "platform/scene/design_loader.h"
#include "platform/widgets/widgets.h"
#include "ui/register.h"

namespace ui::testing {
namespace {

class RecordingSource : public SoundSource {
 public:
  explicit RecordingSource(std::shared_ptr<SoundLog> log) : log_(std::move(log)) { ++log_->players; }
  void play_once(const std::string& clip) override {
    // Stamped with engine time, so shots compare exactly with stepped frames.
    log_->shots.push_back({clip, platform::Engine::current()->clock().time()});
  }
  double length(const std::string& clip) override {
    auto it = log_->lengths.find(clip);
    return it == log_->lengths.end() ? 0 : it->second;
  }

 private:
  std::shared_ptr<SoundLog> log_;
};

}  // namespace

std::vector<std::string> SoundLog::clips_played() const {
  std::vector<std::string> out;
  for (auto& s : shots) out.push_back(s.clip);
  return out;
}

UiTest::UiTest() : engine({"", platform::Clock::Mode::Stepped, kStep}) {
  platform::register_widgets(engine.registry());
  register_ui(engine.registry());
  // The factory shares ownership of the log and does not need the fixture itself.
  auto log = sounds;
  set_sound_source_factory([log] { return std::make_unique<RecordingSource>(log); });
  engine.scenes().set_builder([this](const std::string& name, int) {
    return engine.designs().scene_from_text(name, design_, name + ".json");
  });
}

// The factory is global; clearing it keeps this log out of later tests.
UiTest::~UiTest() { set_sound_source_factory({}); }

void UiTest::load(const std::string& objects_json) {
  design_ = "{\"objects\": " + objects_json + "}";
  engine.scenes().load("teste");
  engine.settle();
  // A failed ASSERT leaves only load(), not the calling test.
  ASSERT_EQ(engine.scenes().current_name(), "teste") << engine.scenes().last_error();
}

platform::Object& UiTest::find(const std::string& name) {
  platform::Object* o = engine.find(name);
  if (!o) throw std::runtime_error("no object " + name);
  return *o;
}

// Rounds to the nearest frame, so 0.5 s is 30 steps even if the division lands just below.
void UiTest::run(double seconds) { engine.run_frames(static_cast<int>(seconds / kStep + 0.5)); }

}  // namespace ui::testing
