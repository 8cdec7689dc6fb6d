/*
 * Keeps actions in order of registration and offers the back action from newest to oldest, once
 * the alert has declined it.
 */
#include "platform/widgets/back_action.h"

#include <utility>
#include <vector>

#include "platform/widgets/alert.h"

namespace platform {
namespace {

struct Entry {
  int id;
  std::function<bool()> action;
};

std::vector<Entry>& actions() {
  static std::vector<Entry> list;
  return list;
}

}  // namespace

int add_back_action(std::function<bool()> action) {
  // Ids start at 1, which leaves 0 free to mean "not registered", as BackLayer uses it.
  static int next = 1;
  actions().push_back({next, std::move(action)});
  return next++;
}

void remove_back_action(int id) { std::erase_if(actions(), [id](const Entry& e) { return e.id == id; }); }

bool offer_back_action() {
  if (alert_dismiss()) return true;
  // Copies: an action may remove itself.
  auto list = actions();
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (it->action && it->action()) return true;
  return false;
}

}  // namespace platform
