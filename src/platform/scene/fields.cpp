/*
 * Wraps handlers of different argument types behind one signature taking a Value, and raises
 * events through them. A binding holds only a target and a handler name, looked up at each raise,
 * so a handler re-registered under the same name takes effect at once. Bindings run before
 * listeners added in code.
 */
#include "platform/scene/fields.h"

#include <string>

#include "platform/host/log.h"
#include "platform/scene/component.h"

namespace platform {

void Handlers::add(const std::string& name, std::function<void()> fn) {
  table_[name] = [fn = std::move(fn)](const Value&) { fn(); };
}
void Handlers::add_int(const std::string& name, std::function<void(int)> fn) {
  // The number is truncated, so 2.9 arrives as 2; a flag arrives as 0 or 1, and a text as 0.
  table_[name] = [fn = std::move(fn)](const Value& v) { fn(v.as_int()); };
}
void Handlers::add_float(const std::string& name, std::function<void(float)> fn) {
  table_[name] = [fn = std::move(fn)](const Value& v) { fn(v.as_float()); };
}
void Handlers::add_bool(const std::string& name, std::function<void(bool)> fn) {
  table_[name] = [fn = std::move(fn)](const Value& v) { fn(v.as_bool()); };
}
void Handlers::add_text(const std::string& name, std::function<void(const std::string&)> fn) {
  // Nothing is converted to text: a raised number or flag arrives as an empty string.
  table_[name] = [fn = std::move(fn)](const Value& v) { fn(v.text); };
}
void Handlers::add_object(const std::string& name, std::function<void(Object*)> fn) {
  table_[name] = [fn = std::move(fn)](const Value& v) { fn(v.object); };
}
const Handlers::Fn* Handlers::find(std::string_view name) const {
  auto it = table_.find(name);
  return it == table_.end() ? nullptr : &it->second;
}

int Event::add_listener(std::function<void(const Value&)> listener) {
  // Ids are not reused, so removing a listener twice cannot hit a later one.
  int id = next_id_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}
int Event::add_listener(std::function<void()> listener) {
  return add_listener([l = std::move(listener)](const Value&) { l(); });
}
void Event::remove_listener(int id) {
  std::erase_if(listeners_, [id](auto& p) { return p.first == id; });
}

void Event::raise(const Value& value) const {
  // Copies: a handler may change this event (a box's OK button destroys the box).
  auto bindings = bindings_;
  auto listeners = listeners_;
  for (auto& b : bindings) {
    if (!b.target) continue;
    const Handlers::Fn* fn = b.target->handler_table().find(b.handler);
    if (!fn) {
      log::warn(std::string("EVENT ::: no handler ") + b.target->type() + "." + b.handler);
      continue;
    }
    (*fn)(b.has_argument ? b.argument : value);
  }
  // Because this is the copy, a listener removed by an earlier handler still runs in this raise.
  for (auto& [id, l] : listeners) l(value);
}

}  // namespace platform
