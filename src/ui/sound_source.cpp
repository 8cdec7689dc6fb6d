#include "ui/sound_source.h"

#include <map>

#include "platform/media/sound_clip.h"
#include "platform/scene/engine.h"

namespace ui {
namespace {

std::string asset_path(const std::string& clip) {
  if (clip.empty() || clip[0] == '/' || clip.find("://") != std::string::npos) return clip;
  platform::Engine* e = platform::Engine::current();
  return e ? e->options().assets_dir + "/" + clip : clip;
}

// Clips are probed once (their length is read on load) and kept with the player.
class MediaSoundSource : public SoundSource {
 public:
  void play_once(const std::string& clip) override { player_.play_one_shot(get(clip)); }
  double length(const std::string& clip) override { return get(clip).length(); }
  void pump() override { player_.pump(); }

 private:
  const platform::media::SoundClip& get(const std::string& clip) {
    auto it = clips_.find(clip);
    if (it == clips_.end()) it = clips_.emplace(clip, platform::media::SoundClip::load(asset_path(clip))).first;
    return it->second;
  }

  platform::media::OneShotPlayer player_;
  std::map<std::string, platform::media::SoundClip> clips_;
};

SoundSourceFactory& factory() {
  static SoundSourceFactory f;
  return f;
}

}  // namespace

std::unique_ptr<SoundSource> make_sound_source() {
  if (factory()) return factory()();
  return std::make_unique<MediaSoundSource>();
}

void set_sound_source_factory(SoundSourceFactory f) { factory() = std::move(f); }

}  // namespace ui
