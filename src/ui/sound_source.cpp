/*
 * Supplies the players for sound clips: from the installed factory if there is one, otherwise a
 * media-layer player that loads each clip on first use and keeps it. Each such player has its own
 * clip map, so two of them load the same clip separately.
 */
#include "ui/sound_source.h"

#include <map>

#include "platform/media/sound_clip.h"

namespace ui {
namespace {

std::string asset_path(const std::string& assets_dir, const std::string& clip) {
  // Absolute paths and names with a scheme pass unchanged; with the folder "assets", "sons/a.ogg"
  // becomes "assets/sons/a.ogg".
  if (assets_dir.empty() || clip.empty() || clip[0] == '/' || clip.find("://") != std::string::npos) return clip;
  return assets_dir + "/" + clip;
}

// Clips are probed once (their length is read on load) and kept with the player.
class MediaSoundSource : public SoundSource {
 public:
  explicit MediaSoundSource(std::string assets_dir) : assets_dir_(std::move(assets_dir)) {}
  void play_once(const std::string& clip) override { player_.play_one_shot(get(clip)); }
  double length(const std::string& clip) override { return get(clip).length(); }
  void pump() override { player_.pump(); }

 private:
  const platform::media::SoundClip& get(const std::string& clip) {
    auto it = clips_.find(clip);
    // The key is the name as asked for, not the resolved path. std::map does not move its
    // elements, so references returned earlier stay valid when clips are added.
    if (it == clips_.end()) it = clips_.emplace(clip, platform::media::SoundClip::load(asset_path(assets_dir_, clip))).first;
    return it->second;
  }

  std::string assets_dir_;
  platform::media::OneShotPlayer player_;
  std::map<std::string, platform::media::SoundClip> clips_;
};

SoundSourceFactory g_factory;

}  // namespace

std::unique_ptr<SoundSource> make_sound_source(const std::string& assets_dir) {
  // An installed factory is not told assets_dir and has to find its clips itself.
  if (g_factory) return g_factory();
  return std::make_unique<MediaSoundSource>(assets_dir);
}

// Affects only players made afterwards; existing ones stay with their owners.
void set_sound_source_factory(SoundSourceFactory f) { g_factory = std::move(f); }

}  // namespace ui
