/*
 * Shows one message box at a time as an object tree in the persistent scene. No pointer to it is
 * kept: the functions find it by name through alert_root(), so the scene itself holds the open or
 * closed state. Showing replaces an open alert, and dismissal or an outside touch destroys it.
 */
#include "platform/widgets/alert.h"

#include "platform/host/log.h"
#include "platform/scene/engine.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"
#include "platform/widgets/style.h"

namespace platform {
namespace {

constexpr const char* kAlertName = "__SystemAlert";

// Skipping roots marked for destruction makes a dismissed alert count as closed at once.
Object* alert_root() {
  Engine* e = Engine::current();
  if (!e) return nullptr;
  for (auto& r : e->scenes().persistent().roots())
    if (r->name() == kAlertName && !r->destroying()) return r.get();
  return nullptr;
}

std::unique_ptr<Object> build_alert(const std::string& message) {
  auto root = std::make_unique<Object>(kAlertName);
  root->layout().anchor_min = {0, 0};
  root->layout().anchor_max = {1, 1};
  root->layout().size = {0, 0};
  root->add<Canvas>().set_sort_order(10000);
  auto& shade = root->add<Image>();
  shade.set_color(style::kShade);
  Object& box = root->add_child("AlertBox");
  box.layout().size = {720, 220};
  box.add<Image>().set_color(style::kSurface);
  Object& text = box.add_child("AlertText");
  text.layout().anchor_min = {0, 0};
  text.layout().anchor_max = {1, 1};
  // Stretched over the box less this margin: 656 by 172 inside 720 by 220.
  text.layout().size = {-64, -48};
  auto& label = text.add<Label>();
  label.set_text(message);
  label.set_alignment(HAlign::Left, VAlign::Middle);
  label.set_size(24);
  return root;
}

}  // namespace

void show_alert(const std::string& message) {
  Engine* e = Engine::current();
  if (!e) return;
  log::info("ALERTA ::: " + message);
  // The old alert is marked first, so alert_root() finds only the new one.
  if (Object* old = alert_root()) old->destroy();
  e->scenes().persistent().add_root(build_alert(message));
}

bool alert_visible() { return alert_root() != nullptr; }

std::string alert_text() {
  Object* r = alert_root();
  if (!r) return {};
  Object* t = r->find_path("AlertBox/AlertText");
  Label* l = t ? t->get<Label>() : nullptr;
  return l ? l->text() : std::string();
}

bool alert_dismiss() {
  Object* r = alert_root();
  if (!r) return false;
  r->destroy();
  return true;
}

// Returns true even for the touch that closes the alert, so the caller does not pass it on.
bool alert_take_touch(Widget* touched) {
  Object* r = alert_root();
  if (!r) return false;
  Object* box = r->child("AlertBox");
  bool inside = false;
  // Climbs from the touched widget, so a touch on the text counts as inside the box. Null counts
  // as outside.
  for (Object* o = touched ? &touched->object() : nullptr; o; o = o->parent()) inside = inside || o == box;
  if (!inside) r->destroy();
  return true;
}

}  // namespace platform
