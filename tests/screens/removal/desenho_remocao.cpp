/*
 * Prepares a private copy of the app's assets in which the shelf has the parts for removing books.
 * The constructor copies the asset tree, then edits two JSON files of the copy: the cover template
 * and the shelf scene. Each edit reads the whole file, adds components and the object literals
 * below, and writes it back, unless the component it looks for is already there. The source assets
 * are only read.
 */
#include "screens/removal/desenho_remocao.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace remocao_teste {
namespace {

using json = nlohmann::ordered_json;

// Covers the whole book cover and turns taps into SelecionaExcluir.Selecionar. Both this object
// and the Check inside it start inactive, so the mark shows only once both have been activated.
const char* kSelecao = R"({
  "name": "Selecao", "active": false, "rect": {"anchor": "stretch"},
  "components": [
    {"type": "Image", "color": [255, 255, 255, 90]},
    {"type": "Button", "onClick": "SelecionaExcluir.Selecionar"}
  ],
  "children": [{
    "name": "Check", "active": false,
    "rect": {"anchor": "top-right", "pos": [-12, 12], "size": [64, 64]},
    "components": [{"type": "Image", "color": [237, 33, 57]}],
    "children": [{
      "name": "Texto", "rect": {"anchor": "stretch"},
      "components": [{"type": "Label", "text": "✓", "size": 40, "bold": true,
                      "align": "center middle", "color": [255, 255, 255]}]
    }]
  }]
})";

// The buttons are placed by their right edges: "BtnExcluir" ends 32 from the right and is 320
// wide, so it begins at 352; "CancelarSelecao" ends at 376, which leaves a gap of 24.
const char* kBoxExcluir = R"({
  "name": "BoxExcluir", "active": false,
  "rect": {"anchor": "bottom-stretch", "pivot": [0.5, 1], "size": [0, 84]},
  "components": [{"type": "Image", "color": [255, 255, 255]}],
  "children": [
    {"name": "TextoSelecao", "rect": {"anchor": "left", "pivot": [0, 0.5], "pos": [32, 0], "size": [520, 64]},
     "components": [{"type": "Label", "text": "Toque nas capas que deseja excluir.", "size": 24,
                     "align": "left middle", "wrap": false, "color": [33, 33, 38]}]},
    {"name": "CancelarSelecao", "rect": {"anchor": "right", "pivot": [1, 0.5], "pos": [-376, 0], "size": [220, 64]},
     "components": [{"type": "Image", "color": [238, 238, 243]}, {"type": "Button", "onClick": "telaLivros.Recarrega"}],
     "children": [{"name": "Texto", "rect": {"anchor": "stretch"},
                   "components": [{"type": "Label", "text": "Cancelar", "size": 26, "bold": true,
                                   "align": "center middle", "color": [237, 33, 57]}]}]},
    {"name": "BtnExcluir", "rect": {"anchor": "right", "pivot": [1, 0.5], "pos": [-32, 0], "size": [320, 64]},
     "components": [{"type": "Image", "color": [237, 33, 57]}, {"type": "Button", "onClick": "telaLivros.apagar"}],
     "children": [{"name": "Texto", "rect": {"anchor": "stretch"},
                   "components": [{"type": "Label", "text": "Excluir Selecionado", "size": 26, "bold": true,
                                   "align": "center middle", "color": [255, 255, 255]}]}]}
  ]
})";

// One tap runs two handlers: ExcluirListaLivro.Excluir and telaLivros.chamaMenu.
const char* kEntradaSelecao = R"({
  "name": "Excluir",
  "rect": {"anchor": "top-stretch", "pivot": [0.5, 0], "pos": [0, 396], "size": [-48, 72]},
  "components": [
    {"type": "Image", "color": [238, 238, 243]},
    {"type": "Button", "onClick": ["ExcluirListaLivro.Excluir", "telaLivros.chamaMenu"]}
  ],
  "children": [{"name": "Texto", "rect": {"anchor": "stretch"},
                "components": [{"type": "Label", "text": "Excluir livros", "size": 28, "bold": true,
                                "align": "center middle", "color": [237, 33, 57]}]}]
})";

// Throws when the file cannot be opened, naming its path, and also when its JSON is malformed.
json le(const std::filesystem::path& p) {
  std::ifstream in(p);
  if (!in) throw std::runtime_error("sem " + p.string());
  return json::parse(in);
}

void grava(const std::filesystem::path& p, const json& j) { std::ofstream(p) << j.dump(2); }

// The object must have a "components" key: operator[] on a const json does not add a missing one.
bool tem_componente(const json& objeto, const std::string& tipo) {
  for (const json& c : objeto["components"])
    if (c.value("type", "") == tipo) return true;
  return false;
}

// An object without "children" gains a null one here, which loops zero times and gives nullptr.
// The pointer returned refers into the array, so adding to that same array may invalidate it.
json* filho(json& objeto, const std::string& nome) {
  for (json& c : objeto["children"])
    if (c.value("name", "") == nome) return &c;
  return nullptr;
}

json* raiz(json& cena, const std::string& nome) {
  for (json& o : cena["objects"])
    if (o.value("name", "") == nome) return &o;
  return nullptr;
}

void completa_capa(const std::filesystem::path& p) {
  json modelo = le(p);
  json& capa = modelo["object"];
  // A template that already carries holdCapa stays as it is, so the behaviour and the overlay are
  // never doubled.
  if (tem_componente(capa, "holdCapa")) return;
  for (json& c : capa["components"])
    if (c["type"] == "Button") {
      // The press and hold events go to the holdCapa component added just below; the button's
      // other keys, such as its tap action, are kept.
      c["onPress"] = "holdCapa.apertou";
      c["onHold"] = "holdCapa.segurandoBotao";
    }
  capa["components"].push_back({{"type", "holdCapa"}});
  capa["components"].push_back({{"type", "SelecionaExcluir"}, {"Check", "Check"}, {"Selecao", "Selecao"}});
  capa["children"].push_back(json::parse(kSelecao));
  grava(p, modelo);
}

void completa_estante(const std::filesystem::path& p) {
  json cena = le(p);
  json* camera = raiz(cena, "Main Camera");
  // The camera's component serves as the sign that the scene is complete. Past this point
  // "canvasLivros" and "CanvasMenu" with its "menu" child must exist, as their pointers are used
  // directly.
  if (!camera || tem_componente(*camera, "ExcluirListaLivro")) return;
  (*camera)["components"].push_back(
      {{"type", "ExcluirListaLivro"}, {"BoxExcluir", "BoxExcluir"}, {"BtnExcluir", "BtnExcluir"}});
  (*raiz(cena, "canvasLivros"))["children"].push_back(json::parse(kBoxExcluir));
  (*filho(*raiz(cena, "CanvasMenu"), "menu"))["children"].push_back(json::parse(kEntradaSelecao));
  // Written only after all the additions, so an exception on the way leaves the copied scene
  // untouched.
  grava(p, cena);
}

}  // namespace

AssetsComRemocao::AssetsComRemocao() {
  namespace fs = std::filesystem;
  // The copy comes first because both edits open files inside it.
  fs::copy(std::string(ESTANTE_SOURCE_DIR) + "/assets", pasta(), fs::copy_options::recursive);
  completa_capa(pasta() + "/templates/capaLivro.json");
  completa_estante(pasta() + "/scenes/telaLivros.json");
}

// Replaces a scene of the same name entirely: passing "telaLivros" would drop the additions made
// by the constructor.
void AssetsComRemocao::cena(const std::string& nome, const std::string& json) {
  std::ofstream(pasta() + "/scenes/" + nome + ".json") << json;
}

}  // namespace remocao_teste
