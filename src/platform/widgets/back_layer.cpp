#include "platform/widgets/back_layer.h"

#include <string>

#include "platform/scene/object.h"
#include "platform/widgets/back_action.h"
#include "platform/widgets/widget.h"

namespace platform {

BackLayer::~BackLayer() { withdraw(); }

void BackLayer::describe(Fields& f) {
  std::string when = when_shown_ ? "shown" : "active";
  f.text("open_when", when);
  when_shown_ = when == "shown";
  f.event("onBack", on_back_);
}

bool BackLayer::open() const {
  if (!has_object() || object().destroying() || !active_and_enabled()) return false;
  if (!when_shown_) return true;
  for (auto& c : object().components())
    if (auto* w = dynamic_cast<Widget*>(c.get()); w && w->enabled() && w->fade_target() > 0) return true;
  return false;
}

// The back action is registered when the layer opens, so the order of registration is the order
// of opening.
void BackLayer::update() { sync(); }

// A layer that was told to close may take a while to go (a menu sliding out); it takes the back
// action again only once it has been seen closed, so a second back goes on to what is beneath.
void BackLayer::sync() {
  bool is_open = open();
  if (!is_open) closing_ = false;
  if (is_open && !closing_ && !action_) action_ = add_back_action([this] { return close(); });
  if (!is_open) withdraw();
}

void BackLayer::withdraw() {
  if (!action_) return;
  remove_back_action(action_);
  action_ = 0;
}

bool BackLayer::close() {
  if (!open()) return false;
  withdraw();
  closing_ = true;
  if (on_back_.empty()) object().set_active(false);
  else on_back_.raise();
  return true;
}

}  // namespace platform
