#pragma once
// Scans the folder of Android expansion files for content modules, records what it found, and
// moves on to the login screen. A missing folder or a module name without an id records an
// empty result; the move to the login screen happens in every case.

#include "platform/scene/component.h"

class pesquisaSd : public platform::Component {
  ESTANTE_COMPONENT(pesquisaSd)
 public:
  platform::Task<> veCaminho();
  platform::Task<> espera2();

 protected:
  void start() override;
};
