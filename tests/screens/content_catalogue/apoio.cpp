/*
 * Builds what a catalogue screen test stands on: a temporary assets folder, a world that reads it,
 * and book-list texts in the server's format. A test first fills the folder with project designs,
 * bare screens or its own JSON, then passes its path to mundo() and loads a scene by name.
 */
#include "apoio.h"


#include <filesystem>
#include <fstream>

#include "core/estado.h"
#include "service/LivrosZelvo.h"

namespace apoio {

namespace {
void escreve(const std::string& caminho, const std::string& texto) {
  std::filesystem::create_directories(std::filesystem::path(caminho).parent_path());
  std::ofstream(caminho, std::ios::binary) << texto;
}
}  // namespace

AssetsDeTeste::AssetsDeTeste() {
  // This first write also creates scenes/, which copy_file() in cena_do_projeto() needs, as it
  // makes no folders.
  escreve(pasta() + "/scenes/build.json", R"(["inicioTeste"])");
  cena_vazia("inicioTeste");
  std::filesystem::copy(std::string(ESTANTE_SOURCE_DIR) + "/assets/templates", pasta() + "/templates");
}

void AssetsDeTeste::cena_do_projeto(const std::string& nome) {
  std::filesystem::copy_file(std::string(ESTANTE_SOURCE_DIR) + "/assets/scenes/" + nome + ".json",
                             pasta() + "/scenes/" + nome + ".json", std::filesystem::copy_options::overwrite_existing);
}

void AssetsDeTeste::cena_vazia(const std::string& nome) {
  cena(nome, R"({"objects": [{"name": "Vazia", "rect": {"anchor": "stretch"}}]})");
}

void AssetsDeTeste::cena(const std::string& nome, const std::string& json) {
  escreve(pasta() + "/scenes/" + nome + ".json", json);
}

void AssetsDeTeste::modelo(const std::string& nome, const std::string& json) {
  escreve(pasta() + "/templates/" + nome + ".json", json);
}

std::unique_ptr<test_support::TestWorld> mundo(const school_fixture::SchoolFixture& school,
                                               const std::string& assets) {
  // Static state outlives a world, so it is cleared before the new one is built, or books from an
  // earlier test would remain.
  reset_static_state();
  LivrosZelvo::Livros.clear();
  test_support::TestWorld::Config base;
  base.assets_dir = assets;
  auto w = std::make_unique<test_support::TestWorld>(school.world_config(base));
  school.point(*w);
  return w;
}

// For example, registro(2, "Inglês 2", 2) gives "2|Inglês 2|2|Inglês|Básico|1|S|COD|2*".
std::string registro(int id, const std::string& nome, int versao) {
  return std::to_string(id) + "|" + nome + "|" + std::to_string(id) + "|Inglês|Básico|1|S|COD|" +
         std::to_string(versao) + "*";
}

std::string versoes_vazias() {
  std::string v = "0";
  for (int i = 1; i < 223; ++i) v += ",0";
  return v;
}

}  // namespace apoio
