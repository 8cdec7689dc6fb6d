#pragma once
// The process-wide state of the application and the host services it shares across screens.

namespace platform {
class Permissions;
class Screen;
}  // namespace platform

// Puts every static value of Estaticos, ControleInfos, ControleLivros and ControlePlayer back to
// its initial value, and gives the host permissions and screen a fresh start, as a new launch
// does. Tests that share one process call it before each world.
void reset_static_state();

namespace core {

// The runtime permissions of this run (the desktop backend answers at once).
platform::Permissions& permissoes();
// The screen settings asked for by the application (resolution, orientation, never-sleep).
platform::Screen& tela();

}  // namespace core
