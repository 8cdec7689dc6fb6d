/*
 * Every access goes through store(), which finds the preferences from the running player's engine
 * on each call. No pointer is kept between calls, so a change of engine is picked up by the next
 * one.
 */
#include "core/Prefs.h"

#include "core/kit.h"
#include "platform/store/preferences.h"

platform::store::Preferences* Prefs::store() {
  platform::Engine* engine = core::Tela::do_player().engine();
  // The engine is tested first because services() cannot be called through a null pointer.
  return engine ? engine->services().prefs : nullptr;
}

std::string Prefs::GetString(const std::string& key) {
  auto* s = store();
  return s ? s->string(key) : std::string();
}

void Prefs::SetString(const std::string& key, const std::string& value) {
  if (auto* s = store()) s->set_string(key, value);
}

std::int32_t Prefs::GetInt(const std::string& key) {
  auto* s = store();
  return s ? s->integer(key) : 0;
}

void Prefs::SetInt(const std::string& key, std::int32_t value) {
  if (auto* s = store()) s->set_integer(key, value);
}

float Prefs::GetFloat(const std::string& key) {
  auto* s = store();
  return s ? s->real(key) : 0.0f;
}

void Prefs::SetFloat(const std::string& key, float value) {
  if (auto* s = store()) s->set_real(key, value);
}

bool Prefs::HasKey(const std::string& key) {
  auto* s = store();
  return s && s->has(key);
}

// The setters do not flush, so call this after the last write of a group.
void Prefs::Save() {
  if (auto* s = store()) s->flush();
}
