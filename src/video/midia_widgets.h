#pragma once
// Two small widgets that adapt a screen to the media type, once, when their screen starts:
// TrocaImgPorMidia picks entry 1 of its sprites, colours or texts in video mode and entry 0 in
// audio mode; DestroyPorMidia removes its widget in the media type it names.

#include <string>
#include <vector>

#include "platform/scene/component.h"

class TrocaImgPorMidia : public platform::Component {
  ESTANTE_COMPONENT(TrocaImgPorMidia)
 public:
  std::vector<std::string> Imagens;  // sprite paths
  std::vector<std::string> Cores;    // "#rrggbb" or "#rrggbbaa"
  std::vector<std::string> Textos;

  void describe(platform::Fields& f) override;
  void start() override;
};

class DestroyPorMidia : public platform::Component {
  ESTANTE_COMPONENT(DestroyPorMidia)
 public:
  int DestroiSeFor = 0;  // 0 audio; any other value video

  void describe(platform::Fields& f) override;
  void start() override;
};
