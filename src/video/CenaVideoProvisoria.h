#pragma once
// Stands in for the catalogue player until it is built: shows the chosen video's title over the
// catalogue and closes on its close button ("FecharVideo"), unloading only "CenaVideo".

#include "platform/scene/component.h"

namespace platform {
class Label;
}

class CenaVideoProvisoria : public platform::Component {
  ESTANTE_COMPONENT(CenaVideoProvisoria)
 public:
  platform::Label* TxtNomeVideo = nullptr;

  void describe(platform::Fields& f) override;
  void handlers(platform::Handlers& h) override;
  void start() override;

  void FecharVideo();
};
