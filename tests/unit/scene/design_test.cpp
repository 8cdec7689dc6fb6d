// Screen designs: what a bad design reports, object references, bindings of controls to handlers
// with fixed arguments, templates, and finding objects by name, path and tag across scenes.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/widgets/controls.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"
#include "unit/scene/engine_fixture.h"

namespace {

using platform::Object;

// References and handlers of every kind, recording each call it receives.
class Mirror : public platform::Component {
  ESTANTE_COMPONENT(Mirror)
 public:
  // Stays null until a design names an object for it. The pointer is borrowed from the scene, so
  // it is no longer usable once that scene is replaced.
  Object* alvo = nullptr;
  std::vector<Object*> lista;
  platform::Label* rotulo = nullptr;
  // Every entry is the handler's name followed by its argument as text, so comparing one vector
  // checks the calls, their order and their values together.
  std::vector<std::string> calls;
  int enables = 0;

  void on_enable() override { ++enables; }
  void describe(platform::Fields& f) override {
    // The fields are handed over by reference under the key a design uses, so loading a design
    // with "alvo": "Painel" writes straight into the member.
    f.object("alvo", alvo);
    f.objects("lista", lista);
    f.component("rotulo", rotulo);
  }
  // Members as handlers: each takes the argument kind of its parameter.
  void handlers(platform::Handlers& h) override {
    // A design refers to these as component type and handler name, as in "Mirror.ping". A name
    // that is not added here makes the load fail.
    h.add("ping", &Mirror::ping);
    h.add("numero", &Mirror::numero);
    h.add("real", &Mirror::real);
    h.add("texto", &Mirror::texto);
    h.add("objeto", &Mirror::objeto);
  }
  void ping() { calls.push_back("ping"); }
  void numero(int v) { calls.push_back("numero " + std::to_string(v)); }
  // Two fixed decimals keep the expected text short: 0.5 is recorded as "real 0.50", where
  // std::to_string would give "0.500000".
  void real(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "real %.2f", v);
    calls.push_back(text);
  }
  void texto(const std::string& v) { calls.push_back("texto " + v); }
  // A null object is recorded as the word "null" instead of being dereferenced, so such a call
  // still leaves an entry.
  void objeto(Object* o) { calls.push_back("objeto " + (o ? o->name() : "null")); }
};

// A controller that cannot do without its button and its label.
class Needy : public platform::Component {
  ESTANTE_COMPONENT(Needy)
 public:
  Object* botao = nullptr;
  platform::Label* rotulo = nullptr;
  // Unlike the plain fields of Mirror, these must be given: leaving out "botao" or setting it to
  // null fails the load with "Needy.botao" in the error. The value of "rotulo" names an object,
  // and that object must carry a Label.
  void describe(platform::Fields& f) override {
    f.required("botao", botao);
    f.required_component("rotulo", rotulo);
  }
};

// The root's Mirror points at a child by its bare name, and the button calls Mirror.ping without
// naming a target. Several copies of this card can therefore show whether each one resolves to its
// own children and its own Mirror.
constexpr const char* kCard = R"({"object": {
  "name": "Cartao", "tag": "Cartao", "rect": {"size": [200, 100]},
  "components": [{"type": "Image"}, {"type": "Mirror", "alvo": "Rotulo"}],
  "children": [
    {"name": "Rotulo", "components": [{"type": "Label", "text": "Livro"}]},
    {"name": "Botao", "components": [{"type": "Button", "onClick": "Mirror.ping"}],
     "children": [{"name": "Texto", "components": [{"type": "Label", "text": "Abrir"}]}]}
  ]}})";

// Every test starts with A as the current scene. C is written but not loaded, and Cartao waits as
// a template.
class DesignTest : public engine_test::EngineFixture {
 protected:
  void SetUp() override {
    // Two objects share the tag "Sel" here and a third carries it in C, which lets the tag
    // searches check both tree order and order across scenes. Botao sits two levels down so that
    // partial and full paths can be told apart.
    scene("A", R"({"objects": [
      {"name": "Canvas", "tag": "Sel", "children": [
        {"name": "Painel", "children": [
          {"name": "Botao", "tag": "Sel", "components": [{"type": "Button"}],
           "children": [{"name": "Texto", "components": [{"type": "Label", "text": "OK"}]}]}]}]}
    ]})");
    scene("C", R"({"objects": [{"name": "SoEmC", "tag": "Sel"}]})");
    template_design("Cartao", kCard);
    // Must follow the scene() calls, because the engine reads the build list once as it starts. It
    // also registers Mirror and Needy, which the designs written later by the tests refer to by
    // type.
    start<Mirror, Needy>();
    load("A");
  }

  // Loads a design in place of A; returns the error of the load ("" when it loaded).
  std::string load_error(const std::string& name, const std::string& design) {
    // Writes the file directly instead of calling scene(), so the build list stays as it was when
    // the engine started.
    engine_test::write_file(assets().file("scenes/" + name + ".json"), design);
    load(name);
    // Success is judged by the current scene's name alone. A caller must therefore pass a name
    // that is not already current, or a failed load would be reported as a success.
    if (engine().scenes().current_name() == name) return "";
    return engine().scenes().last_error();
  }
};

TEST_F(DesignTest, ABadDesignFailsNamingTheFileAndTheName) {
  // The percent sign marks where the handler goes: bound_to("Mirror.nada") yields a button whose
  // onClick is "Mirror.nada". Object M brings a Mirror along, so a failure cannot come from the
  // component being absent from the design.
  const std::string button_calls = R"({"objects": [{"name": "M", "components": [{"type": "Mirror"}]},
      {"name": "B", "components": [{"type": "Button", "onClick": "%"}]}]})";
  auto bound_to = [&](const std::string& call) {
    std::string d = button_calls;
    return d.replace(d.find('%'), 1, call);
  };
  // The last member is a fragment the error must contain. Where it includes escaped quotes, the
  // error has to show the name in quotes as well.
  struct Case {
    const char* what;
    std::string design;
    const char* name;
  };
  // Each design has one thing wrong, so the fragment found in the error points to that fault. In
  // the Needy cases the other required field is filled in with "X", and the error still has to
  // name the field under test.
  const Case cases[] = {
      {"an unknown component", engine_test::one_object("X", R"([{"type": "Fantasma"}])"), "\"Fantasma\""},
      {"an unknown field", engine_test::one_object("X", R"([{"type": "Label", "texto": "oi"}])"), "\"texto\""},
      {"a field of the wrong kind", engine_test::one_object("X", R"([{"type": "Label", "size": "grande"}])"), "size"},
      {"an unknown handler", bound_to("Mirror.nada"), "Mirror.nada"},
      {"a handler of an unknown component", bound_to("Fantasma.clicou"), "Fantasma"},
      {"a handler with no such component in the design",
       R"({"objects": [{"name": "B", "components": [{"type": "Button", "onClick": "Mirror.ping"}]}]})", "Mirror"},
      {"a reference to a missing object", engine_test::one_object("X", R"([{"type": "Mirror", "alvo": "Ninguem"}])"),
       "\"Ninguem\""},
      {"an unknown key of an object", R"({"objects": [{"name": "X", "cor": [1, 2, 3]}]})", "\"cor\""},
      {"an unknown anchor", R"({"objects": [{"name": "X", "rect": {"anchor": "meio"}}]})", "\"meio\""},
      {"a colour of the wrong kind", engine_test::one_object("X", R"([{"type": "Label", "color": ["a", "b", "c"]}])"),
       "color"},
      {"a colour of no hex digits", engine_test::one_object("X", R"([{"type": "Label", "color": "#zzzzzz"}])"),
       "color"},
      {"a size of the wrong kind", R"({"objects": [{"name": "X", "rect": {"size": ["a", 1]}}]})", "rect.size"},
      {"a scale of the wrong kind", R"({"objects": [{"name": "X", "scale": [1, "b", 1]}]})", "scale"},
      {"a tag of the wrong kind", R"({"objects": [{"name": "X", "tag": 5}]})", "type must be string"},
      {"an enabled flag that is no flag", engine_test::one_object("X", R"([{"type": "Mirror", "enabled": "no"}])"),
       "Mirror.enabled"},
      {"a required reference left out", engine_test::one_object("X", R"([{"type": "Needy", "rotulo": "X"}])"),
       "Needy.botao"},
      {"a required reference set to null",
       engine_test::one_object("X", R"([{"type": "Needy", "botao": null, "rotulo": "X"}])"), "Needy.botao"},
      {"a required component the object does not carry",
       engine_test::one_object("X", R"([{"type": "Needy", "botao": "X", "rotulo": "X"}])"), "rotulo: \"X\" has no Label"},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh name per case, ruim0, ruim1 and so on, keeps an error left over from the case before
    // from passing the file name check below.
    std::string name = "ruim" + std::to_string(i++);
    std::string error = load_error(name, c.design);
    // If the design loaded after all, the error is empty and both searches fail, so an accepted
    // bad design is caught here too.
    EXPECT_NE(error.find("scenes/" + name + ".json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.name), std::string::npos) << error;
    // A failed load must leave the scene that was there, which also gives the next case the same
    // starting point.
    EXPECT_EQ(engine().scenes().current_name(), "A");
  }
}

TEST_F(DesignTest, AnErrorInATemplateNamesTheTemplateFile) {
  // The template can be written after the engine has started, since templates are not part of the
  // build list. Its fault is the unknown field "cores".
  template_design("Quebrado", R"({"object": {"name": "Q", "components": [{"type": "Label", "cores": 1}]}})");
  std::string error = load_error("usa", R"({"objects": [{"template": "Quebrado"}]})");
  // The scene "usa" is well formed, so the error has to name the template's file and not just the
  // scene that asked for it.
  EXPECT_NE(error.find("templates/Quebrado.json"), std::string::npos) << error;
  EXPECT_NE(error.find("\"cores\""), std::string::npos) << error;
  // Instantiating from code reports failure as a null pointer, both for a template that does not
  // parse into objects and for one that has no file.
  EXPECT_EQ(engine().instantiate("Quebrado"), nullptr);
  EXPECT_EQ(engine().instantiate("Fantasma"), nullptr);
}

// The scene a load in place replaces ends with the load: a design must not hold on to its objects.
TEST_F(DesignTest, ADesignLoadedInPlaceCannotReachIntoTheSceneItReplaces) {
  // Holds what both cases below look for: an object called "Velho" and a component of type Mirror.
  const std::string old_scene = engine_test::one_object("Velho", R"([{"type": "Mirror"}])");
  struct Case {
    const char* what;
    std::string design;
    const char* name;
  };
  // The first design has a Mirror of its own, so the old object is the one thing it lacks. The
  // second has a button but no Mirror, so its binding could be met only by the old scene.
  const Case cases[] = {
      {"a reference", engine_test::one_object("X", R"([{"type": "Label"}, {"type": "Mirror", "alvo": "Velho"}])"),
       "\"Velho\""},
      {"a binding", R"({"objects": [{"name": "B", "components": [{"type": "Button", "onClick": "Mirror.ping"}]}]})",
       "Mirror"},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The old scene is put in place again before every case, under a new name because load_error
    // tells success by the name changing.
    ASSERT_EQ(load_error("velha" + std::to_string(i), old_scene), "");
    std::string name = "nova" + std::to_string(i++);
    std::string error = load_error(name, c.design);
    EXPECT_NE(error.find(c.name), std::string::npos) << error;
  }

  // A scene on top lives no longer than the one below, so it may bind to it.
  ASSERT_EQ(load_error("velha", old_scene), "");
  // load_error does not fit here: it loads in place, and a scene loaded on top does not become the
  // current one. The file is written and loaded by hand, then looked up by name.
  engine_test::write_file(assets().file("scenes/topo.json"),
                          R"({"objects": [{"name": "B", "components": [{"type": "Button", "onClick": "Mirror.ping"}]}]})");
  load("topo", platform::LoadMode::Additive);
  ASSERT_NE(engine().scenes().loaded_scene("topo"), nullptr);
  // The click starts in the upper scene and must arrive at the Mirror in the lower one.
  get<platform::Button>("B").click();
  EXPECT_EQ(get<Mirror>("Velho").calls, std::vector<std::string>{"ping"});
}

TEST_F(DesignTest, ReferencesResolveOnceTheWholeTreeExists) {
  // Espelho comes first and refers to objects listed after it, one of them nested, so its
  // references cannot be filled in while the objects are still being created in order.
  ASSERT_EQ(load_error("refs", R"({"objects": [
      {"name": "Espelho", "components": [{"type": "Mirror", "alvo": "Painel/Botao",
                                          "lista": ["Rotulo", "Painel"], "rotulo": "Rotulo"}]},
      {"name": "Painel", "children": [{"name": "Botao"}]},
      {"name": "Rotulo", "components": [{"type": "Label"}]}]})"),
            "");
  auto& m = get<Mirror>("Espelho");
  EXPECT_EQ(m.alvo, &find("Painel/Botao"));
  EXPECT_EQ(m.lista, (std::vector<Object*>{&find("Rotulo"), &find("Painel")}));
  // The design gives the name of an object, while the field receives the Label found on it.
  EXPECT_EQ(m.rotulo, find("Rotulo").get<platform::Label>());

  // This load replaces the scene that m belongs to, so m must not be used from here on. Needy
  // again stands ahead of the objects it requires.
  ASSERT_EQ(load_error("required", R"({"objects": [
      {"name": "X", "components": [{"type": "Needy", "botao": "Painel/Botao", "rotulo": "Rotulo"}]},
      {"name": "Painel", "children": [{"name": "Botao"}]},
      {"name": "Rotulo", "components": [{"type": "Label"}]}]})"),
            "");
  EXPECT_EQ(get<Needy>("X").botao, &find("Painel/Botao"));
  EXPECT_EQ(get<Needy>("X").rotulo, find("Rotulo").get<platform::Label>());
}

// A component the design switches off wakes with its object but runs its enable hook (a tween's
// run, for instance) only when code switches it on, and every time it does.
TEST_F(DesignTest, AComponentTheDesignSwitchesOffIsEnabledOnlyByCode) {
  ASSERT_EQ(load_error("desligado", R"({"objects": [
      {"name": "Ligado", "components": [{"type": "Mirror"}]},
      {"name": "Desligado", "components": [{"type": "Mirror", "enabled": false}]}]})"),
            "");
  engine().settle();
  auto& off = get<Mirror>("Desligado");
  // Ligado is the control: its hook ran once with the load, so the zero for the other object comes
  // from the design's flag.
  EXPECT_EQ(get<Mirror>("Ligado").enables, 1);
  EXPECT_FALSE(off.enabled());
  EXPECT_EQ(off.enables, 0);
  // Switching off at the end of each pass makes the next switch-on a real change. The count goes
  // to 1 and then 2 as soon as set_enabled returns, with no frame in between.
  for (int expected : {1, 2}) {
    off.set_enabled(true);
    EXPECT_EQ(off.enables, expected);
    off.set_enabled(false);
  }
}

TEST_F(DesignTest, BindingsCallHandlersWithTheirFixedArguments) {
  // A plain string is a call without an argument, and the object form adds a fixed one. "@Painel"
  // passes the object of that name, whereas "oi" is passed as text. "target" picks the object
  // whose Mirror is called.
  ASSERT_EQ(load_error("binds", R"({"objects": [
      {"name": "Primeiro", "components": [{"type": "Mirror"}]},
      {"name": "Segundo", "components": [{"type": "Mirror"}]},
      {"name": "Painel"},
      {"name": "Botao", "components": [{"type": "Button", "onClick": [
        "Mirror.ping",
        {"call": "Mirror.numero", "arg": 2},
        {"call": "Mirror.real", "arg": 0.5},
        {"call": "Mirror.texto", "arg": "oi"},
        {"call": "Mirror.objeto", "arg": "@Painel"},
        {"call": "Mirror.numero", "arg": 7, "target": "Segundo"}]}]},
      {"name": "Deslizante", "components": [{"type": "Slider", "onValueChanged": "Mirror.real"}]}]})"),
            "");
  get<platform::Button>("Botao").click();
  get<platform::Slider>("Deslizante").set_value(0.25f);
  // Calls without a target reach Primeiro, the first Mirror in the design, in the order they are
  // listed. The slider's binding has no fixed argument, so the handler receives the new value,
  // 0.25.
  std::vector<std::string> first{"ping", "numero 2", "real 0.50", "texto oi", "objeto Painel", "real 0.25"};
  EXPECT_EQ(get<Mirror>("Primeiro").calls, first);
  EXPECT_EQ(get<Mirror>("Segundo").calls, std::vector<std::string>{"numero 7"});
}

TEST_F(DesignTest, TemplatesInstantiateWithTheirOwnChildren) {
  ASSERT_EQ(load_error("lista", R"({"objects": [{"name": "Canvas", "children": [
      {"name": "Lista"},
      {"template": "Cartao", "name": "Destaque", "components": [{"type": "Image", "color": "#ff0000"}]}]}]})"),
            "");
  // An instance in a design keeps the template's tree and takes the design's field values.
  Object& highlight = find("Destaque");
  // The template's root already has an Image. Finding one and not two shows that the design's
  // Image entry changed that component instead of adding another.
  int images = 0;
  for (auto& c : highlight.components()) images += dynamic_cast<platform::Image*>(c.get()) != nullptr;
  EXPECT_EQ(images, 1);
  EXPECT_EQ(highlight.get<platform::Image>()->color(), platform::Color::rgb255(255, 0, 0));
  EXPECT_EQ(get<platform::Label>("Destaque/Botao/Texto").text(), "Abrir");

  Object* one = engine().instantiate("Cartao", &find("Lista"));
  Object* two = engine().instantiate("Cartao", &find("Lista"));
  ASSERT_TRUE(one && two);
  EXPECT_EQ(one->parent(), &find("Lista"));
  // Both instances are called "Cartao", and the search returns the one added first. The second is
  // therefore examined through its own pointer.
  EXPECT_EQ(engine().find("Lista/Cartao"), one);
  ASSERT_NE(two->find_path("Botao/Texto"), nullptr);
  EXPECT_EQ(two->find_path("Botao/Texto")->get<platform::Label>()->text(), "Abrir");
  // Each instance's references and bindings stay inside that instance.
  EXPECT_EQ(one->get<Mirror>()->alvo, one->child("Rotulo"));
  EXPECT_EQ(two->get<Mirror>()->alvo, two->child("Rotulo"));
  // Three cards exist at this point, each with a Mirror that could answer, and the click must
  // reach the one in the same card.
  two->find_path("Botao")->get<platform::Button>()->click();
  EXPECT_EQ(two->get<Mirror>()->calls, std::vector<std::string>{"ping"});
  EXPECT_TRUE(one->get<Mirror>()->calls.empty());
  EXPECT_TRUE(highlight.get<Mirror>()->calls.empty());

  // Without a parent an instance is a root of the screen on top; its components are live.
  Object* loose = engine().instantiate("Cartao");
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->scene(), engine().scenes().active());
  EXPECT_TRUE(loose->get<Mirror>()->live());
  // The four are Destaque, one, two and loose. Giving Destaque another name left the template's
  // tag in place.
  EXPECT_EQ(engine().find_all_with_tag("Cartao").size(), 4u);
}

TEST_F(DesignTest, ObjectsAreFoundByNamePathAndTagAcrossLoadedScenes) {
  load("C", platform::LoadMode::Additive);
  EXPECT_EQ(engine().find("SoEmC")->scene()->name(), "C");
  EXPECT_EQ(engine().find("Canvas/Painel/Botao"), &find("Botao"));
  EXPECT_EQ(engine().find("Botao/Texto"), &find("Texto"));  // a path may start below a root
  EXPECT_EQ(engine().find("Painel/Nada"), nullptr);
  // The expected order is the order of the scenes as loaded and, within A, parents before their
  // children. The single-object search below returns the first of these.
  std::vector<Object*> tagged{&find("Canvas"), &find("Botao"), &find("SoEmC")};
  EXPECT_EQ(engine().find_all_with_tag("Sel"), tagged);
  EXPECT_EQ(engine().find_with_tag("Sel"), &find("Canvas"));

  find("Botao").destroy();
  EXPECT_EQ(engine().find("Botao"), nullptr);  // at once, though it leaves at the end of the step
  engine().scenes().unload("C");
  engine().settle();
  EXPECT_EQ(engine().find("SoEmC"), nullptr);
  // Botao went with destroy() and SoEmC with its scene, so just one of the three tagged objects is
  // left.
  EXPECT_EQ(engine().find_all_with_tag("Sel"), std::vector<Object*>{&find("Canvas")});
}

}  // namespace
