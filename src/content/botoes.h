#pragma once
// The rows both book lists create: copies of a button template placed in a container, and the
// few things the lists do to them.

#include <string>

namespace core {
class Tela;
}
namespace platform {
class Object;
class Scrollbar;
}  // namespace platform

namespace content {

// Every book button is drawn a little larger than its template: 1.066667 on all three axes
// (the float nearest to 1.066667, not the one nearest to 16/15).
inline constexpr float kEscalaBotao = 1.066667f;

// The type name of the download control a book button may carry.
inline constexpr const char* kControleDownload = "SimpleZipDownloader";

// A copy of the template `molde` at the position and rotation of `painel`, its child, scaled by
// kEscalaBotao. Null (logged) when the template cannot be read.
platform::Object* cria_botao(const core::Tela& tela, const std::string& molde, platform::Object& painel);

// Sets the `id` of the button's download control; false when the button carries none.
bool define_id_controle(platform::Object& botao, int id);

// The interactable state of the button's own Button widget.
void torna_interativo(platform::Object& botao, bool sim);

// Scrolls the list back to its top (scroll bars here count from 0 at the top).
void barra_no_topo(platform::Scrollbar* barra);

// Hides the object named "Loading" among the loaded scenes, when there is one.
void esconde_loading(const core::Tela& tela);

}  // namespace content
