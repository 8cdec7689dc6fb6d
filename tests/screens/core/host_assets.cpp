/*
 * Lays out, in a temporary folder, the assets tree the screen tests run on, and provides a
 * loopback socket that listens without accepting. The constructor copies the templates and two
 * scene files from the source tree, then writes kSD and a kStub file per remaining scene; config()
 * passes the folder to a TestWorld.
 */
#include "host_assets.h"

#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace core_test {

namespace fs = std::filesystem;

namespace {

// The veSeEntrou component refers to its label, button and panel by object name, and the routing
// tests find and tap the same names, so a rename has to be made in all these places.
const char* kSD = R"({
  "objects": [
    { "name": "Canvas", "rect": { "anchor": "stretch" },
      "components": [ { "type": "Canvas", "color": [250, 250, 252] } ],
      "children": [
        { "name": "PainelMEM", "rect": { "anchor": "center", "size": [800, 400] },
          "components": [ { "type": "Image", "color": [255, 255, 255] } ],
          "children": [
            { "name": "textoLoading", "rect": { "anchor": "top", "size": [700, 80] },
              "components": [ { "type": "Label", "text": "Pouca memória" } ] },
            { "name": "btnOk", "rect": { "anchor": "bottom-left", "pivot": [0, 1], "size": [300, 72] },
              "components": [ { "type": "Button", "onClick": "veSeEntrou.ContinuarComMemoriaBaixa" } ] },
            { "name": "fechaMEM", "rect": { "anchor": "bottom-right", "pivot": [1, 1], "size": [300, 72] },
              "components": [ { "type": "Button", "onClick": "veSeEntrou.fechaMEM" } ] }
          ] }
      ] },
    { "name": "veSeEntrou", "norect": true,
      "components": [ { "type": "veSeEntrou", "textoLoading": "textoLoading", "btnOk": "btnOk",
                        "PainelMEM": "PainelMEM" } ] }
  ]
})";

// Every other screen: a bare canvas, so routing lands on it without running its controllers.
const char* kStub = R"({
  "objects": [ { "name": "Canvas", "rect": { "anchor": "stretch" },
                 "components": [ { "type": "Canvas" } ] } ]
})";

// A scene that a test routes to needs its name here. "SD" and "Inicio" must stay out, as the stubs
// are written last and would replace their files.
const char* const kOtherScenes[] = {
    "telaLogin", "telaPassword", "telaSenhaAdm", "telaSenhaLogin2", "telaSenhaLoginVideo",
    "download", "telaLivros", "telaLivrosVideo", "telaLicao", "telaAudios", "telaAudiosProva",
    "telaProva", "player", "playerv", "telaVideos", "CenaVideo"};

// A failed open is caught as well, because the stream stays in its failed state through the
// insertion.
void write(const fs::path& path, const char* text) {
  std::ofstream out(path);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

// dir_ is derived from temp_, which therefore has to stay declared before it.
HostAssets::HostAssets() : dir_(temp_.file("assets")) {
  const fs::path project = fs::path(ESTANTE_SOURCE_DIR) / "assets";
  const fs::path scenes = fs::path(dir_) / "scenes";
  fs::create_directories(scenes);
  fs::create_directories(fs::path(dir_) / "images");
  // Without the recursive option this copies the files directly inside templates and no
  // subfolders.
  fs::copy(project / "templates", fs::path(dir_) / "templates");
  for (const char* own : {"build.json", "Inicio.json"}) fs::copy(project / "scenes" / own, scenes / own);
  write(scenes / "SD.json", kSD);
  for (const char* name : kOtherScenes) write(scenes / (std::string(name) + ".json"), kStub);
}

test_support::TestWorld::Config HostAssets::config() const {
  test_support::TestWorld::Config c;
  c.assets_dir = dir_;
  return c;
}

SilentServer::SilentServer() {
  fd_ = test_support::bound_loopback_socket(port_);
  // The kernel completes connections up to the backlog without an accept(), so a client connects
  // and then waits for a reply.
  if (::listen(fd_, 16) != 0) throw std::runtime_error("listen");
}

SilentServer::~SilentServer() { close(); }

// Setting -1 makes a second call harmless: the destructor after an explicit close() cannot close a
// descriptor number reused since.
void SilentServer::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace core_test
