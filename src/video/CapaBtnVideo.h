#pragma once
// One book's cover button on my video downloads, named with the book id: a tap opens the book's
// catalogue.

#include <string>

#include "platform/scene/component.h"

namespace platform {
class Label;
}

class CapaBtnVideo : public platform::Component {
  ESTANTE_COMPONENT(CapaBtnVideo)
 public:
  platform::Label* TxtNum = nullptr;  // the number of the book's videos
  std::string StrID;

  void describe(platform::Fields& f) override;
  void handlers(platform::Handlers& h) override;

  void Clique();
};
