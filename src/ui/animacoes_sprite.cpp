/*
 * Steps a raw image through a sequence of textures in a task that starts on enable and is stopped
 * on disable. The task makes sure the frames are loaded, then alternates between waiting and
 * showing the frame at contador. Since contador and the frames are members, a new task carries on
 * where the stopped one left off.
 */
#include "ui/animacoes_sprite.h"

#include "platform/io/picture_codec.h"
#include "platform/scene/engine.h"
#include "platform/widgets/image.h"
#include "platform/widgets/renderer.h"

namespace ui {

void AnimacoesSprite::describe(platform::Fields& f) {
  f.texts("SequenciaImg", SequenciaImg);
  f.integer("contador", contador);
  f.real("TempoAnimacao", TempoAnimacao);
  f.flag("Loop", Loop);
  f.event("TerminouAnimacao", TerminouAnimacao);
}

void AnimacoesSprite::on_enable() { start_task(animate()); }

void AnimacoesSprite::on_disable() { stop_all_tasks(); }

// Through the renderer's picture cache when there is one; headless runs decode the files.
void AnimacoesSprite::load_frames() {
  // Also true after set_frames, so frames given from code are not joined by those of SequenciaImg.
  if (loaded_) return;
  loaded_ = true;
  platform::Engine* e = engine();
  for (auto& path : SequenciaImg) {
    platform::TextureRef frame;
    if (e && e->services().renderer) {
      frame = e->services().renderer->sprite(path);
    } else if (auto picture = platform::load_picture_file(e ? e->options().assets_dir + "/" + path : path)) {
      frame = std::make_shared<platform::Texture>(std::move(*picture));
    }
    // A picture that cannot be decoded still adds a null entry, which keeps frame indices in step
    // with SequenciaImg.
    frames_.push_back(std::move(frame));
  }
}

void AnimacoesSprite::show(int index) {
  if (index < 0 || index >= static_cast<int>(frames_.size())) return;
  if (auto* raw = object().get<platform::RawImage>()) raw->set_texture(frames_[index]);
}

platform::Task<> AnimacoesSprite::animate() {
  load_frames();
  for (;;) {
    co_await platform::seconds(TempoAnimacao);
    // Counted on every tick because set_frames can replace the frames while the task waits.
    int count = static_cast<int>(frames_.size());
    if (contador < count) {
      show(contador);
      ++contador;
      continue;
    }
    contador = 0;
    // contador stays 0, so the next tick shows frame 0 again: with three frames and Loop the ticks
    // show 0, 1, 2, 0, 0, 1.
    show(0);
    if (!Loop) {
      TerminouAnimacao.raise();
      co_return;
    }
    // Reached only with Loop set; without frames the task would tick forever with nothing to show.
    if (count == 0) co_return;
  }
}

}  // namespace ui
