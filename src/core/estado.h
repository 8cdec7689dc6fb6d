#pragma once
// The process-wide state of the application and the host services it shares across screens.

namespace platform {
class Permissions;
class Screen;
}  // namespace platform

#include <functional>
#include <string>

// Puts every static value back to its initial value, as a new launch does: core's own
// (Estaticos, ControleInfos, ControleLivros, ControlePlayer, the host permissions and screen),
// then every subsystem's that registered its reset. Tests that share one process call it before
// each world.
void reset_static_state();

namespace core {

// A subsystem's reset of its own static state, added beside its register_...() (by name: adding
// it again replaces it). reset_static_state() runs them in the order they were first added.
void registra_reinicio(const std::string& nome, std::function<void()> reinicia);

// The runtime permissions of this run (the desktop backend answers at once).
platform::Permissions& permissoes();
// The screen settings asked for by the application (resolution, orientation, never-sleep).
platform::Screen& tela();

}  // namespace core
