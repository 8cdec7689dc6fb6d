#pragma once
// The audio player a tween component plays its clips on ("fonteAudio"): clips are played once
// each and may overlap. Clips are named as in the screen designs, by a path below the assets
// folder (or an absolute one). The application's players use one-shot players of the media layer;
// tests install a factory of their own.

#include <functional>
#include <memory>
#include <string>

namespace ui {

class SoundSource {
 public:
  virtual ~SoundSource() = default;
  virtual void play_once(const std::string& clip) = 0;
  // Length of the clip in seconds; 0 when it cannot be read.
  virtual double length(const std::string& clip) = 0;
  // Once per frame, so finished voices come free again.
  virtual void pump() {}
};

using SoundSourceFactory = std::function<std::unique_ptr<SoundSource>()>;

// A new player from the installed factory (by default: the media layer's one-shot player, which
// finds clips named by a relative path below assets_dir).
std::unique_ptr<SoundSource> make_sound_source(const std::string& assets_dir);
// Replaces the factory; an empty one restores the default.
void set_sound_source_factory(SoundSourceFactory factory);

}  // namespace ui
