// The estante binary driven by scripts, headless on a fast clock over a test design of plain
// widgets; and its preference command.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/player_settings.h"
#include "platform/io/picture_codec.h"
#include "unit/scene/engine_fixture.h"

namespace {

using engine_test::write_file;

// Each test starts the player as a separate process through the shell and judges it from outside:
// by its exit code, its captured output and the files it leaves behind. SetUp writes a one-scene
// design into one folder, and estante() runs the binary with its data in another, where script()
// also saves the lines it is given before it calls estante(). The two folders last as long as the
// test, so its runs share one data folder and a later run meets what an earlier one stored. The
// order of runs inside a test therefore matters.
struct Outcome {
  int code = -1;
  std::string out, err;
};

// A file that is missing gives "", the same as an empty one. A test that looks for the absence of
// a text must first show that the file has content.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Test paths and arguments hold no quote of their own.
std::string shell_word(const std::string& arg) {
  // Inside single quotes the shell leaves spaces, # and $ alone, and an empty argument still
  // arrives as one: the cases that pass "" depend on that.
  std::string word(1, '\'');
  word += arg;
  word += '\'';
  return word;
}

// Four objects exist to make taps fail. Capa has the same rectangle as Escondido and comes later
// among the children, so it covers it; Oculto is inactive; Fora sits at x 1400, past the 1280
// pixels of the screen. Moving or reordering them changes the messages the failure cases expect.
constexpr const char* kDesign = R"({"objects": [
  {"name": "Tela", "rect": {"anchor": "stretch"}, "components": [{"type": "Canvas", "color": [250, 250, 252]}],
   "children": [
    {"name": "Titulo", "rect": {"anchor": "top", "pos": [0, 20], "size": [800, 60]},
     "components": [{"type": "Label", "text": "Olá", "size": 36, "align": "center"}]},
    {"name": "Campo", "rect": {"anchor": "top-left", "pos": [100, 120], "size": [400, 60]},
     "components": [{"type": "InputField"}]},
    {"name": "Volume", "rect": {"anchor": "top-left", "pos": [100, 220], "size": [400, 40]},
     "components": [{"type": "Slider"}]},
    {"name": "Lembrar", "rect": {"anchor": "top-left", "pos": [100, 300], "size": [60, 60]},
     "components": [{"type": "Toggle", "checkmark": "Lembrar/Marca"}],
     "children": [{"name": "Marca", "components": [{"type": "Image", "color": [237, 33, 57]}]}]},
    {"name": "Entrar", "rect": {"anchor": "top-left", "pos": [100, 400], "size": [300, 80]},
     "components": [{"type": "Image", "color": [237, 33, 57]}, {"type": "Button"}],
     "children": [{"name": "Texto", "components": [{"type": "Label", "text": "Entrar"}]}]},
    {"name": "Escondido", "rect": {"anchor": "top-left", "pos": [600, 400], "size": [200, 80]},
     "components": [{"type": "Button"}]},
    {"name": "Capa", "rect": {"anchor": "top-left", "pos": [600, 400], "size": [200, 80]},
     "components": [{"type": "Image"}]},
    {"name": "Oculto", "active": false},
    {"name": "Fora", "rect": {"anchor": "top-left", "pos": [1400, 100], "size": [200, 80]},
     "components": [{"type": "Button"}]}]}
]})";

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The build list holds the one scene, and the player opens in it, so a script can begin with
    // expect-scene Inicio without loading anything.
    write_file(assets_.file("scenes/build.json"), R"(["Inicio"])");
    write_file(assets_.file("scenes/Inicio.json"), kDesign);
  }

  Outcome estante(const std::vector<std::string>& args) {
    // Every call writes over the same two files, so their text is copied into the Outcome before
    // the next run.
    std::string out = work_.file("out.txt"), err = work_.file("err.txt");
    // The dummy drivers let SDL start on a machine with no display or sound card. Set in front of
    // the command, they hold for this one process and not for the test's own.
    std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy";
    std::vector<std::string> words{std::string(ESTANTE_BIN_DIR) + "/estante", "--data-dir", data_dir()};
    words.insert(words.end(), args.begin(), args.end());
    for (auto& w : words) {
      command += ' ';
      command += shell_word(w);
    }
    command += " >";
    command += shell_word(out);
    command += " 2>";
    command += shell_word(err);
    int status = std::system(command.c_str());
    Outcome r;
    // A player killed by a signal gives -1 here, or 128 plus the signal's number when the shell
    // stays between them (139 for a segmentation fault on Linux). Neither equals the 0, 1 or 2 the
    // tests expect, so a crash never passes for an ordinary failure.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = read_file(out);
    r.err = read_file(err);
    return r;
  }
  Outcome script(const std::string& lines) {
    write_file(work_.file("script.txt"), lines);
    return estante({"--headless", "--fast-clock", "--assets", assets_.path(), "--audio-out", "null", "--script",
                    work_.file("script.txt"), "--screenshot-dir", shots()});
  }

  std::string data_dir() const { return work_.file("data"); }
  // Screenshots go to the folder that file() names paths in, so a script's "screenshot tela.png"
  // is opened as file("tela.png").
  std::string shots() const { return work_.path(); }
  std::string file(const std::string& name) const { return work_.file(name); }
  std::string assets_path() const { return assets_.path(); }

 private:
  test_support::TempFolder assets_, work_;
};

// Each command is a process of its own, so a value read back has been through the store on disk.
TEST_F(DriverTest, PreferencesAreSetReadAndDumped) {
  EXPECT_EQ(estante({"--prefs", "set", "nome", "text", "Ana Lúcia"}).code, 0);
  EXPECT_EQ(estante({"--prefs", "set", "idade", "int", "42"}).code, 0);
  EXPECT_EQ(estante({"--prefs", "set", "volume", "float", "0.5"}).code, 0);
  // A word, nothing, a number with a tail, and a number past the 2147483647 of 32 bits: each is
  // refused as a whole, not cut down to the part that could be read.
  for (const char* bad_int : {"quarenta", "", "4x", "99999999999"})
    EXPECT_EQ(estante({"--prefs", "set", "idade", "int", bad_int}).code, 2) << bad_int;
  EXPECT_EQ(estante({"--prefs", "set", "volume", "float", ""}).code, 2);
  // The kinds as the dump names them serve as well, so a dumped line can be set back.
  EXPECT_EQ(estante({"--prefs", "set", "livros", "integer", "3"}).code, 0);
  EXPECT_EQ(estante({"--prefs", "set", "brilho", "real", "0.25"}).code, 0);
  EXPECT_EQ(estante({"--prefs", "set", "idade", "inteiro", "1"}).code, 2);

  Outcome got = estante({"--prefs", "get", "nome"});
  EXPECT_EQ(got.code, 0);
  EXPECT_EQ(got.out, "Ana Lúcia\n");
  // A key that is absent exits 1; a command that is wrong in itself exits 2.
  EXPECT_EQ(estante({"--prefs", "get", "ausente"}).code, 1);

  Outcome dump = estante({"--prefs", "dump"});
  EXPECT_EQ(dump.code, 0);
  // The lines come sorted by key, not in the order they were set. That idade still reads 42 shows
  // that the refused sets above, "inteiro" with its 1 among them, changed nothing.
  EXPECT_EQ(dump.out,
            "brilho\treal\t0.25\nidade\tinteger\t42\nlivros\tinteger\t3\nnome\ttext\tAna Lúcia\nvolume\treal\t0.5\n");
}

TEST_F(DriverTest, APassingScriptExitsZero) {
  ASSERT_EQ(estante({"--prefs", "set", "nome", "text", "Ana"}).code, 0);
  ASSERT_EQ(estante({"--prefs", "set", "volume", "float", "0.5"}).code, 0);
  // The field is traced step by step: type puts in "Olá mundo", tap gives it the focus, and text
  // adds to its end. Home and Delete then take the first letter, "O", and End and Backspace the
  // last, "o", which leaves "lá mundo … event". The line after quit would fail if it were reached,
  // so exit 0 also proves that quit ends the script there.
  Outcome r = script(std::string(R"(# every kind of line that can pass on plain widgets
wait-scene Inicio 2
expect-scene Inicio
expect-text Titulo Olá
tap Entrar
tap-text Entrar
hold Entrar 0.25

type Campo "Olá mundo"
expect-text Campo "Olá mundo"
tap Campo
text " e adeus, um texto longo que chega em mais de um evento"
key Home
key Delete
key End
key Backspace
expect-text Campo "lá mundo e adeus, um texto longo que chega em mais de um event"
key Enter
double-tap Entrar
slide Volume 0.75
tap Lembrar
expect-active Lembrar/Marca true
expect-active Oculto false
expect-pref nome Ana
expect-pref volume 0.5
wait-pref nome Ana 1
wait-text Titulo Olá 1
wait 0.5
screenshot tela.png
dump-tree )") + file("arvore.txt") + R"(
quit
expect-text Titulo "never reached"
)");
  EXPECT_EQ(r.code, 0) << r.err;

  // The picture must decode at full size, which shows that a headless run really draws.
  auto picture = platform::load_picture_file(file("tela.png"));
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->width, 1280);
  EXPECT_EQ(picture->height, 720);

  std::string tree = read_file(file("arvore.txt"));
  // Two spaces of indent stand for each level: Tela has two, its child Titulo four, and Marca,
  // inside Lembrar, six. Each line is searched for by itself, so objects can be added to the
  // design without changing this list.
  for (const char* line : {"scene Inicio\n", "  Tela active Canvas\n", "    Titulo active Label \"Olá\"\n",
                           "    Campo active InputField \"lá mundo e adeus, um texto longo que chega em mais de um event\"\n", "      Marca active Image\n",
                           "    Oculto inactive\n"})
    EXPECT_NE(tree.find(line), std::string::npos) << line << "in\n" << tree;
}

TEST_F(DriverTest, AFailedLineExitsOneNamingItsLine) {
  // The line number stands twice, in message and in line, because the failure picture is named
  // after it; the two must agree.
  struct Case {
    const char* what;
    const char* lines;
    const char* message;
    int line;
  };
  const Case cases[] = {
      {"a missing object", "# a comment\n\ntap Fantasma\nquit\n", "line 3: no object Fantasma", 3},
      {"a covered button", "tap Escondido\n", "line 1: Escondido is covered by Capa", 1},
      {"an inactive object", "wait 0.1\ntap Oculto\n", "line 2: Oculto is not active", 2},
      {"an object off the screen", "tap Fora\n", "line 1: Fora is off the screen", 1},
      {"a text that differs", "expect-text Titulo Oi\n", "line 1: Titulo reads \"Olá\", not \"Oi\"", 1},
      {"a scene that never comes", "wait-scene Outra 0.5\n", "line 1: scene Outra not loaded", 1},
      {"a text that never comes", "wait 0.1\nwait-text Titulo Oi 0.3\n", "line 2: Titulo reads \"Olá\", not \"Oi\"", 2},
      {"a preference that is not there", "expect-pref nome Ana\n", "line 1: preference nome", 1},
      {"an unknown line", "dance\n", "line 1: unknown command dance", 1},
      {"a wait of no number", "wait logo\n", "line 1: \"logo\" is not a number", 1},
      {"a slide to no number", "slide Volume alto\n", "line 1: \"alto\" is not a number", 1},
      {"an activity of neither state", "expect-active Titulo sim\n", "line 1: expect-active OBJECT true|false", 1},
      {"an unknown key", "key Espaço\n", "line 1: unknown key \"Espaço\" (keys: Tab, Shift+Tab,", 1},
      {"text with no field focused", "text oi\n", "line 1: no input field has the keyboard focus", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Outcome r = script(c.lines);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    std::string failure_shot = file("failure-line-" + std::to_string(c.line) + ".png");
    EXPECT_TRUE(platform::load_picture_file(failure_shot).has_value()) << failure_shot;
    std::remove(failure_shot.c_str());
  }
}

TEST_F(DriverTest, AFailureQuotingAStoredValueKeepsItOutOfTheLog) {
  ASSERT_EQ(estante({"--prefs", "set", "senha2", "text", "hash-guardado"}).code, 0);
  Outcome r = script("expect-pref senha2 outro\n");
  EXPECT_EQ(r.code, 1);
  // The person running the script sees the stored value on stderr, while the log names only the
  // line and the command.
  EXPECT_NE(r.err.find("line 1: preference senha2 reads \"hash-guardado\""), std::string::npos) << r.err;
  std::string log = read_file(data_dir() + "/estante.log");
  // This check comes first because a missing log reads as "", in which the value below would be
  // absent too.
  EXPECT_NE(log.find("line 1 failed (expect-pref)"), std::string::npos) << log;
  EXPECT_EQ(log.find("hash-guardado"), std::string::npos) << log;
}

// A damaged store: the preference command reports it; the player keeps it aside, starts on a
// new one and says so once.
TEST_F(DriverTest, ADamagedStoreIsReportedThenRecoveredWithOneMessage) {
  // Bytes of 'x' lack the header that opens every SQLite file, so this cannot be taken for a
  // database.
  write_file(data_dir() + "/prefs.sqlite", std::string(8192, 'x'));
  Outcome dump = estante({"--prefs", "dump"});
  EXPECT_EQ(dump.code, 1);
  EXPECT_NE(dump.err.find("damaged"), std::string::npos) << dump.err;
  EXPECT_EQ(read_file(data_dir() + "/prefs.sqlite"), std::string(8192, 'x')) << "reported, not repaired";

  const char* const message =
      "Os dados do aplicativo estavam danificados; o que pôde ser lido foi recuperado.";
  // The design has no AlertText, so the object comes from the player itself. The script does not
  // wait for it: the message must be up when the first line runs.
  Outcome first = script(std::string("expect-text AlertText ") + message + "\n");
  EXPECT_EQ(first.code, 0) << first.err;
  // The damaged file is kept byte for byte under the new name, so nothing in it is lost by the
  // recovery.
  EXPECT_EQ(read_file(data_dir() + "/prefs.sqlite_corrompido"), std::string(8192, 'x'));
  // The second start finds the store that the first one made, so the alert's object is there but
  // inactive.
  Outcome second = script("expect-active AlertText false\n");
  EXPECT_EQ(second.code, 0) << second.err;
  EXPECT_EQ(estante({"--prefs", "dump"}).code, 0);
}

// lstat looks at a link itself, not at its target. The mask drops the file type and keeps the
// permission, set-id and sticky bits, so a result compares directly with 0700. When lstat fails
// the mode is 0, which matches no expected value.
mode_t mode_of(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// Whatever the umask, the data folder and the system's files in it are the owner's alone; modes
// an older run left are repaired at start, and the content below the folder is left as it is.
TEST_F(DriverTest, TheDataFolderAndTheSystemsFilesInItAreTheOwnersAlone) {
  const std::string d = data_dir();
  std::filesystem::create_directories(d + "/Online/modulo3");
  write_file(d + "/capa3.jpg", "png");
  write_file(d + "/estante.log", "old lines\n");
  write_file(d + "/Online/modulo3/faixa.mp3", "mp3");
  // The modes are set outright because those of newly made files depend on the umask the tests
  // were started with.
  for (const std::string& p : {d, d + "/Online", d + "/Online/modulo3"}) ::chmod(p.c_str(), 0755);
  for (const std::string& p : {d + "/capa3.jpg", d + "/estante.log", d + "/Online/modulo3/faixa.mp3"}) {
    ::chmod(p.c_str(), 0644);
  }
  // The player inherits this umask, under which new files normally come out as 0644. The 0600 of
  // prefs.sqlite, which this run creates, must therefore be the player's own doing. The old mask
  // returns before the assertion, which leaves the test when it fails and would otherwise pass 022
  // on to later tests.
  const mode_t old_umask = ::umask(022);
  Outcome r = script("expect-scene Inicio\n");
  ::umask(old_umask);
  ASSERT_EQ(r.code, 0) << r.err;

  EXPECT_EQ(mode_of(d), 0700u);
  // One file is new and two are repaired from 0644. capa3.jpg is repaired because it lies directly
  // in the data folder, unlike faixa.mp3 two folders down.
  for (const char* name : {"/prefs.sqlite", "/estante.log", "/capa3.jpg"}) EXPECT_EQ(mode_of(d + name), 0600u) << name;
  EXPECT_EQ(mode_of(d + "/Online"), 0755u);
  EXPECT_EQ(mode_of(d + "/Online/modulo3/faixa.mp3"), 0644u);
}

// Exit 2 means that the player could not start as asked, which keeps it apart from the 1 of a
// script that ran and failed.
TEST_F(DriverTest, BadArgumentsAndMissingDesignsExitTwo) {
  EXPECT_EQ(estante({"--nonsense"}).code, 2);
  EXPECT_EQ(estante({"--script"}).code, 2);
  Outcome r = estante({"--headless", "--fast-clock", "--assets", file("nowhere"), "--audio-out", "null"});
  EXPECT_EQ(r.code, 2);
}

// Input that the player would otherwise take silently for something else: each a clear error,
// exit 2, before anything runs.
TEST_F(DriverTest, ABadCommandLineOrScriptIsAClearErrorWithExitTwo) {
  write_file(file("aspas.txt"), "expect-scene Inicio\nexpect-text Titulo \"Olá\n");
  write_file(file("nada.conf"), "platform = desktop\nvideo_stall_seconds = 5\nnada = 1\n");
  // On Linux a folder can be opened for reading but yields no bytes, so without a check of its own
  // it would look like an empty file.
  std::filesystem::create_directories(file("pasta"));
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* says;
  };
  const std::vector<std::string> run = {"--headless", "--fast-clock", "--assets", "", "--audio-out", "null"};
  const Case cases[] = {
      {"a config that is a folder", {"--config", file("pasta")}, "is a folder"},
      {"an empty data folder", {"--data-dir", ""}, "--data-dir needs a value"},
      {"a quote left open", {"--script", file("aspas.txt")}, "line 2: a quote is not closed"},
      {"a script that is a folder", {"--script", file("pasta")}, "cannot read the script"},
      {"a flag's key no setting has", {"--set", "video-srever=x"}, "--set video-srever: unknown setting \"video-srever\""},
      {"a config key no setting has", {"--config", file("nada.conf")}, "nada.conf:3: unknown setting \"nada\""},
      {"a bad select key", {"--set", "select_key=short"}, "select_key: must be 50 letters and digits"},
      {"a bad platform value", {"--set", "platform=ios"}, "platform: \"ios\" is not desktop or android"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = run;
    // Index 3 is the empty value after --assets in run; a flag put ahead of it there moves this
    // index.
    args[3] = assets_path();
    // The case's arguments come last, so the empty --data-dir follows the good one from estante()
    // and must still be refused.
    args.insert(args.end(), c.args.begin(), c.args.end());
    Outcome r = estante(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

TEST_F(DriverTest, HelpAndReadmeExplainEveryFlagScriptLineAndSetting) {
  Outcome help = estante({"--help"});
  EXPECT_EQ(help.code, 0);
  // The space in "wait " matters: without it, "wait-scene" alone would satisfy the search.
  std::vector<std::string> words{"--data-dir", "--config", "--headless", "--script", "--audio-out",
                                 "--screenshot-dir", "--fast-clock", "--assets", "--set", "--prefs", "dump",
                                 "KEY<TAB>KIND<TAB>VALUE", "wait ", "wait-scene", "wait-pref", "wait-text", "tap ", "tap-text",
                                 "double-tap", "key ", "text ", "hold", "type", "slide", "expect-scene", "expect-text", "expect-active",
                                 "expect-pref", "screenshot", "dump-tree", "quit", "line N:"};
  // Every setting the player reads, as the settings list them, in the help and in the README's table.
  std::string readme = read_file(std::string(ESTANTE_SOURCE_DIR) + "/README.md");
  // The keys come from the settings themselves, so a new setting fails here until both the help
  // and the README name it.
  const app::PlayerSettings defaults;
  std::istringstream settings(defaults.describe_safe());
  for (std::string line; std::getline(settings, line);) {
    // A line such as "platform = desktop" is cut at its first space to "platform", then sought as
    // "  platform " in the help and as a table cell in the README. The characters around the key
    // keep it from matching inside a longer one.
    std::string key = line.substr(0, line.find(' '));
    words.push_back("  " + key + " ");
    EXPECT_NE(readme.find("| `" + key + "` |"), std::string::npos) << key << " is not in the README";
  }
  for (const auto& word : words) EXPECT_NE(help.out.find(word), std::string::npos) << word;
}

}  // namespace
