#pragma once
// What the catalogue's screen tests share: a world pointed at the tiny school, an assets folder
// of small test designs and book-list texts. A device without a network is
// test_support::without_network() (world/loopback.h).

#include <memory>
#include <string>

#include "school/school_fixture.h"
#include "world/loopback.h"
#include "world/test_world.h"

namespace apoio {

// An assets folder of its own: scenes/, the project's templates and a build list whose position
// 0 is the scene "inicioTeste" (an empty screen).
class AssetsDeTeste {
 public:
  AssetsDeTeste();
  const std::string& pasta() const { return pasta_.path(); }
  void cena(const std::string& nome, const std::string& json);
  void modelo(const std::string& nome, const std::string& json);
  // The project's own design of this scene, and every template of the project.
  void cena_do_projeto(const std::string& nome);
  // A bare screen under this name, for the screens a test only expects to be sent to.
  void cena_vazia(const std::string& nome);

 private:
  test_support::TempFolder pasta_;
};

// A world for `school` (its servers, CA and select key), with the static state of a new launch.
std::unique_ptr<test_support::TestWorld> mundo(const school_fixture::SchoolFixture& school,
                                               const std::string& assets = {});

// A book record of the server's list, ended by "*": id|name|...|version (field 8).
std::string registro(int id, const std::string& nome, int versao);

// "0" for every book: the device's list of a device that holds nothing (223 elements).
std::string versoes_vazias();

}  // namespace apoio
