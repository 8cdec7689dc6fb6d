/*
 * Gives each test a fresh world pointed at a school server that the whole suite shares, and
 * helpers that drive screens by object name. SetUp clears what outlives a test, builds the world
 * and replaces neighbouring scenes with bare canvases. Tests then load a scene, type and tap
 * through login, and wait on a condition while the world runs. TearDown destroys the world and
 * searches the captured log for each registered secret, so a leak fails any test that uses this
 * fixture.
 */
#include "screens/service/service_screen.h"

#include "core/estado.h"
#include "platform/host/log.h"
#include "platform/scene/design_loader.h"
#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "platform/store/preferences.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/label.h"
#include "service/senha_adm.h"

namespace service_screens {

std::unique_ptr<school_fixture::SchoolFixture> ServiceScreen::school_;

void ServiceScreen::SetUpTestSuite() {
  school_ = std::make_unique<school_fixture::SchoolFixture>();
  // Added once for the suite, since the server and its users outlive the single test.
  for (const auto& a : {kTres, kEspecial}) school_->add_user(a.user, a.password, a.payload);
}

void ServiceScreen::TearDownTestSuite() { school_.reset(); }

void ServiceScreen::SetUp() {
  // Capture starts before the world exists, so its start-up lines are searched for secrets too.
  log_ = std::make_unique<test_support::LogLines>();
  reset_static_state();
  // Keeps password hashing cheap during tests. The setting is global, so TearDown puts the
  // interactive cost back.
  service::define_custo_hash(service::CustoHash::Minimo);
  school_->clear_faults();
  world_ = std::make_unique<test_support::TestWorld>(school_->world_config());
  school_->point(*world_);
  // The screens these lead to belong to other subsystems: plain stand-ins, so that only the
  // scene change is seen here.
  for (const char* scene : {"SD", "download", "telaLivros", "telaLivrosVideo", "telaLicao", "telaProva", "telaVideos"})
    host(scene, R"({"objects": [{"name": "Canvas", "rect": {"anchor": "stretch"}, "components": [{"type": "Canvas"}]}]})");
  for (const auto& a : {school_fixture::kCoordenador, school_fixture::kProfessor, school_fixture::kAluno, kTres, kEspecial})
    secret(a.password);
  secret(school_fixture::kSelectKey);
  secret(std::string(service::kMarcadorHash));
  secret("comando=login");
}

void ServiceScreen::TearDown() {
  // Read while the world still exists. An empty value must not be registered: an empty string is
  // found in every line, and each one would fail.
  std::string senha2 = world_->prefs().string("senha2");
  if (!senha2.empty()) secret(senha2);
  // Destroyed before the lines are copied, so what is logged during shutdown is searched as well.
  world_.reset();
  std::vector<std::string> lines = log_->lines();
  log_.reset();
  for (const std::string& line : lines)
    for (const std::string& s : secrets_) EXPECT_EQ(line.find(s), std::string::npos) << "the log shows a secret: " << line;
  service::define_custo_hash(service::CustoHash::Interativo);
}

void ServiceScreen::host(const std::string& name, const std::string& design) {
  // The builder looks the name up when a scene is built, so registering a name again replaces its
  // design for the next load. Names not registered here get the real design.
  hosts_[name] = design;
  platform::DesignLoader* designs = &w().engine().designs();
  w().engine().scenes().set_builder([this, designs](const std::string& n, int index) {
    auto it = hosts_.find(n);
    if (it != hosts_.end()) return designs->scene_from_text(n, it->second, n + ".json");
    return designs->load_scene(n, index);
  });
}

void ServiceScreen::load_on_top(const std::string& scene) {
  // Additive keeps the scene underneath loaded; a plain load would replace it.
  w().engine().scenes().load(scene, platform::LoadMode::Additive);
  w().engine().settle();
}

std::vector<std::string> ServiceScreen::messages() const {
  std::vector<std::string> texts;
  world_->engine().visit_loaded([&](platform::Object& o) {
    // A text counts when its direct parent is the message box. Boxes already being destroyed are
    // skipped, so a message just dismissed is not reported.
    if (o.name() != "TxtMsg" || o.destroying() || !o.parent() || o.parent()->name() != "BoxMsg") return;
    if (auto* l = o.get<platform::Label>()) texts.push_back(l->text());
  });
  return texts;
}

bool ServiceScreen::active(const std::string& name) const {
  // A missing object reads as inactive, so a false result does not prove that it exists.
  platform::Object* o = world_->find(name);
  return o && o->active_in_hierarchy();
}

bool ServiceScreen::interactable(const std::string& name) const {
  platform::Object* o = world_->find(name);
  auto* b = o ? o->get<platform::Button>() : nullptr;
  return b && b->interactable();
}

std::string ServiceScreen::label(const std::string& name) const {
  platform::Object* o = world_->find(name);
  auto* l = o ? o->get_in_children<platform::Label>() : nullptr;
  // The marker keeps a missing label apart from an empty one, which tests do expect.
  return l ? l->text() : "<no label>";
}

std::string ServiceScreen::field_text(const std::string& name) const {
  platform::Object* o = world_->find(name);
  auto* f = o ? o->get_in_children<platform::InputField>() : nullptr;
  return f ? f->text() : "<no field>";
}

void ServiceScreen::type(const std::string& name, const std::string& text) {
  platform::Object* o = world_->find(name);
  ASSERT_NE(o, nullptr) << name;
  auto* f = o->get_in_children<platform::InputField>();
  ASSERT_NE(f, nullptr) << name;
  f->set_text(text);
}

void ServiceScreen::login(const std::string& user_field, const std::string& password_field,
                          const std::string& button, const school_fixture::Account& account) {
  world_->frame();  // the screen's start-up runs first, as it does before anyone can type
  type(user_field, account.user);
  type(password_field, account.password);
  ASSERT_TRUE(world_->tap(button)) << button;
}

bool ServiceScreen::wait(const std::function<bool()>& condition, double seconds) {
  // Returns false when the time runs out first, which is why callers assert on it.
  return world_->run_until(condition, seconds);
}

}  // namespace service_screens
