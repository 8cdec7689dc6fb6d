#pragma once
// What the coordinator re-logins call on the screen underneath once a coordinator has confirmed.
// The removal list and the video catalogue belong to higher subsystems; they implement these
// interfaces (next to platform::Component) and the logins find them among the loaded scenes.

namespace core {
class Tela;
}

namespace service {

// The bookshelf's and the downloaded-videos screen's removal list (ExcluirListaLivro).
class RemocaoAutorizavel {
 public:
  virtual ~RemocaoAutorizavel() = default;
  // A list removal is under way (ExcluirListaLivro.Lista).
  virtual bool EmModoLista() const = 0;
  virtual void ExcluirLivros() = 0;
  virtual void ExcluirLivrosVideo() = 0;
};

// The video catalogue (DownloadVideo): goes on with the download of the video it kept while the
// login was on screen, CliqueDownload(GuardaStr, GuardaBtn).
class DownloadVideoAutorizavel {
 public:
  virtual ~DownloadVideoAutorizavel() = default;
  virtual void ContinuaDownloadAutorizado() = 0;
};

// The first live component of the loaded scenes that implements T; null when there is none.
template <typename T>
T* procura_autorizavel(const core::Tela& kit);

}  // namespace service

#include "platform/scene/component.h"
#include "core/kit.h"
#include "platform/scene/engine.h"

template <typename T>
T* service::procura_autorizavel(const core::Tela& kit) {
  T* achado = nullptr;
  if (!kit.engine()) return nullptr;
  kit.engine()->visit_loaded([&achado](platform::Object& o) {
    if (achado || o.destroying()) return;
    for (auto& c : o.components())
      if (auto* t = dynamic_cast<T*>(c.get())) {
        achado = t;
        return;
      }
  });
  return achado;
}
