/*
 * Holds the process-wide permissions and the list of named resets, and puts the process back to
 * its launch state. Core's own state is cleared before the registered resets run, so a reset finds
 * core already at its initial values.
 */
#include "core/estado.h"

#include "core/ControleInfos.h"
#include "core/ControleLivros.h"
#include "core/ControlePlayer.h"
#include "core/Estaticos.h"
#include "platform/host/permissions.h"
#include "platform/host/screen.h"

#include <utility>
#include <vector>

namespace core {

namespace {
platform::Permissions g_permissoes;
std::vector<std::pair<std::string, std::function<void()>>> g_reinicios;
}  // namespace

platform::Permissions& permissoes() { return g_permissoes; }

void registra_reinicio(const std::string& nome, std::function<void()> reinicia) {
  for (auto& [n, fn] : g_reinicios)
    if (n == nome) {
      fn = std::move(reinicia);
      return;
    }
  g_reinicios.emplace_back(nome, std::move(reinicia));
}
platform::Screen& tela() { return platform::process_screen(); }

}  // namespace core

void reset_static_state() {
  Estaticos::reset();
  ControleInfos::reset();
  ControleLivros::reset();
  ControlePlayer::reset();
  // Assigned through the returned references, so references that callers already hold stay valid.
  core::permissoes() = platform::Permissions();
  core::tela() = platform::Screen();
  // A reset must not register a new name here: growing the vector would invalidate this loop.
  for (auto& [nome, reinicia] : core::g_reinicios)
    if (reinicia) reinicia();
}
