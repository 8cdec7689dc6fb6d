#pragma once
// Marks an object of a design as a layer that the back action closes while it is open: a side
// menu, a help text, a prompt, a popup. The newest layer to open is the first to close. Its
// design binds onBack to the controller's own close handler; without one, back switches the
// object off. A layer is open while its object is active; with "open_when": "shown", only while
// its widgets are also fading in or shown (a help text that fades out stays active).
//
//   {"type": "BackLayer", "onBack": "telaLicao.chamaMenu"}

#include "platform/scene/component.h"

namespace platform {

class BackLayer : public Component {
  ESTANTE_COMPONENT(BackLayer)
 public:
  ~BackLayer() override;
  bool open() const;
  Event& on_back() { return on_back_; }

  void describe(Fields& f) override;
  void update() override;

 protected:
  void on_enable() override { sync(); }
  void on_disable() override {
    closing_ = false;
    withdraw();
  }
  void on_destroy() override { withdraw(); }

 private:
  void sync();
  void withdraw();
  bool close();
  bool when_shown_ = false;
  bool closing_ = false;
  int action_ = 0;
  Event on_back_;
};

}  // namespace platform
