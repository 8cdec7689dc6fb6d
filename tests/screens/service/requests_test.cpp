// The web service requests themselves against the stand-in server: the book list with the
// select access key, the content version, and the reachability test.

#include <optional>

#include "platform/net/http.h"
#include "platform/scene/engine.h"
#include "screens/service/service_screen.h"
#include "service/pedidos.h"

namespace service_screens {
namespace {

class Requests : public ServiceScreen {
 protected:
  void SetUp() override {
    ServiceScreen::SetUp();
    w().load("telaLogin");  // any scene: the requests need a running engine
  }
  // Runs the world until the request is done, since its answer may be read only after that. A
  // time-out fails the test.
  void finish(const std::shared_ptr<platform::net::HttpRequest>& r) {
    ASSERT_TRUE(wait([&] { return r->done(); }));
  }
};

// A missing value stands for every failure here, so a bad key or a dropped connection cannot be
// mistaken for an empty list.
TEST_F(Requests, BookList) {
  struct Case {
    const char* what;
    const char* fault;
    const char* key;
    std::optional<std::string> want;
  } cases[] = {
      {"answer", "", school_fixture::kSelectKey,
       "1|Inglês 1|1|Inglês|Básico|1|S|ING01|3*2|Inglês 2|2|Inglês|Básico|1|S|ING02|2*3|Espanhol 1|3|Espanhol|Básico|1|S|ESP01|1*"},
      {"answer without braces", "books:no-brace", school_fixture::kSelectKey, std::nullopt},
      {"wrong access key", "", "Outra0Chave0Com0Cinquenta0Letras0E0Digitos000000000", std::nullopt},
      {"transport failure", "books:reset:0", school_fixture::kSelectKey, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The server is shared by the whole suite, so a fault left from the previous row would spoil a
    // row that sets none.
    school().clear_faults();
    if (*c.fault) school().set_fault(c.fault);
    // Set before the request is made, so that each row sends its own key.
    w().ajustes().select_key = c.key;
    auto r = service::pede_lista_livros(core::Tela(&w().engine()));
    finish(r);
    EXPECT_EQ(service::le_lista_livros(*r), c.want);
  }
  // The base set-up registers the right key; this adds the wrong one. TearDown searches the log
  // afterwards, so lines already written are covered too.
  secret("Outra0Chave0Com0Cinquenta0Letras0E0Digitos000000000");
}

// For this answer both extractors must give the same text, without quotes around it.
TEST_F(Requests, ContentVersionPayload) {
  auto r = service::pede_versao(core::Tela(&w().engine()));
  finish(r);
  EXPECT_EQ(service::extrai_payload(r->text()), "0,3,2,1");
  EXPECT_EQ(service::extrai_payload_sem_aspas(r->text()), "0,3,2,1");
}

// Lets the test see the coroutine's answer through a pointer, so the target has to outlive the
// task.
platform::Task<> reachability(core::Tela kit, std::optional<bool>* result) {
  *result = co_await service::alcanca_internet(kit);
}

// Reachable means a successful answer: a 503 proves that a server is there and still counts as
// offline.
TEST_F(Requests, Reachability) {
  struct Case {
    const char* what;
    const char* fault;
    std::string address;
    bool online;
  } cases[] = {
      {"answers", "", school().https("/probe"), true},
      {"error status", "probe:status:503", school().https("/probe"), false},
      {"dropped", "probe:reset:0", school().https("/probe"), false},
      {"nobody there", "", "https://127.0.0.1:1/probe", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    school().clear_faults();
    if (*c.fault) school().set_fault(c.fault);
    w().ajustes().probe_address = c.address;
    // Empty until the task has answered, which keeps "no answer yet" apart from false. The wait
    // below must end before this goes out of scope, because the task writes to it.
    std::optional<bool> result;
    w().engine().scheduler().start(reachability(core::Tela(&w().engine()), &result), this);
    ASSERT_TRUE(wait([&] { return result.has_value(); }));
    EXPECT_EQ(*result, c.online);
  }
}

}  // namespace
}  // namespace service_screens
