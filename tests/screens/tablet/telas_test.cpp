// Screenshots of the screens a user meets first, saved to the test's output folder for a person
// to look at, and checked pixel by pixel: the caret of a focused field, covers that fit the
// shelf, a long lesson name inside its button, the download button's labels on its face.

#include <algorithm>
#include <string>

#include "core/ControleLivros.h"
#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "platform/store/preferences.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/label.h"
#include "platform/widgets/renderer.h"
#include "screens/tablet/mesa.h"

namespace mesa {
namespace {

TEST_F(Mesa, Fotos) {
  w().load("telaLogin");
  w().settle_taps();
  toque("inputUsuario");
  digita("professor");
  foto("login.png");

  w().prefs().set_string("CaminhoEscolhido", raiz());
  ControleLivros::StrSave.ListaDownload.clear();
  for (int i = 1; i <= 7; ++i) {
    ControleLivros::StrSave.ListaDownload.push_back({std::to_string(i), "", "", 0, ""});
    capa_em_cache(std::to_string(i));
  }
  w().load("telaLivros");
  w().run_seconds(1);
  foto("estante.png");

  w().prefs().set_integer("livroClicado", 7);
  w().prefs().set_string("nomeLivro", "Inglês 7");
  pasta("modulo7/Lição 1");
  pasta("modulo7/" + std::string("Lição 2 - ") + std::string(110, 'a'));
  w().load("telaLicao");
  w().run_seconds(1);
  foto("licoes.png");

  std::string lista;
  for (int id = 1; id <= 5; ++id) lista += std::to_string(id) + "|Livro " + std::to_string(id) + "|" + std::to_string(id) + "|Inglês|Básico|1|S|L|1*";
  w().prefs().set_string("LivrosDisponiveis", lista);
  w().prefs().set_string("comecoOuDownload", "1");
  w().prefs().set_string("status", "O");
  w().load("download");
  w().run_seconds(1);
  foto("download.png");
  w().find("CanvasSenha")->set_active(true);
  w().run_seconds(0.2);
  foto("troca.png");
}

}  // namespace
}  // namespace mesa
