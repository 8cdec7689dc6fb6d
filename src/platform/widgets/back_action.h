#pragma once
// The system's back action (Escape on the desktop): the alert takes it first, then the newest
// registered action that accepts it (a full-screen overlay closing itself).

#include <functional>

namespace platform {

// The action returns true when it took the back action. Returns an id for remove_back_action.
int add_back_action(std::function<bool()> action);
void remove_back_action(int id);
// Offers the back action; true when something took it.
bool offer_back_action();

}  // namespace platform
