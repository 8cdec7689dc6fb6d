/*
 * Moves a set of bars at random from one repeating task. start makes the bars ignore touches and
 * launches anima, which calls sorteia and then waits updateIntervalTime, until the component is no
 * longer active and enabled. Each Spectrum carries its own range and its last drawn size.
 */
#include "library/MusicSpectrumController.h"

#include "platform/host/device.h"
#include "platform/widgets/controls.h"

void Spectrum::describe(platform::Fields& f) {
  f.component("scrollbar", scrollbar);
  f.real("size", size);
  f.real("minValue", minValue);
  f.real("maxValue", maxValue);
}

void Spectrum::awake() {
  if (!scrollbar) scrollbar = object().get<platform::Scrollbar>();
}

void MusicSpectrumController::describe(platform::Fields& f) {
  f.objects("spectrumScrollbars", [this](std::vector<platform::Object*> barras) {
    // The list is rebuilt from scratch, and null objects or ones without a Spectrum are left out,
    // so the loops below can use each entry unchecked.
    spectrumScrollbars.clear();
    for (platform::Object* barra : barras)
      if (Spectrum* s = barra ? barra->get<Spectrum>() : nullptr) spectrumScrollbars.push_back(s);
  });
  f.real("updateIntervalTime", updateIntervalTime);
}

void MusicSpectrumController::start() {
  for (Spectrum* s : spectrumScrollbars)
    if (s->scrollbar) s->scrollbar->set_interactable(false);
  start_task(anima());
}

platform::Task<> MusicSpectrumController::anima() {
  while (active_and_enabled()) {
    sorteia();
    co_await platform::seconds(updateIntervalTime);
  }
}

void MusicSpectrumController::sorteia() {
  platform::device::Random& sorte = platform::device::random();
  for (Spectrum* s : spectrumScrollbars) s->size = sorte.real(s->minValue, s->maxValue);
  for (Spectrum* s : spectrumScrollbars) {
    float faixa = s->maxValue - s->minValue;
    // The handle takes a share of the range: from 0 to 2, a size of 1.5 gives 0.75. An empty range
    // would divide by zero, so there the size is used directly.
    if (s->scrollbar) s->scrollbar->set_handle_size(faixa > 0 ? s->size / faixa : s->size);
  }
}
