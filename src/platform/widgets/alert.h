#pragma once
// The system alert dialog: a message over every scene that survives scene loads. It returns at
// once; the user dismisses it with Escape (the back action) or a touch outside it. On the
// desktop it is drawn by the player itself, in the persistent overlay.

#include <string>

namespace platform {

class Widget;

void show_alert(const std::string& message);
bool alert_visible();
std::string alert_text();
// Closes the alert; returns false when none was open.
bool alert_dismiss();
// Input routing: while the alert is open it takes every touch; one outside its box closes it.
bool alert_take_touch(Widget* touched);

}  // namespace platform
