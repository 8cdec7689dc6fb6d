// The three saved records: their JSON texts byte for byte, how stored texts are read back, the
// list operations, and a stored text that is not a record.

#include <fstream>

#include "core/ControleInfos.h"
#include "core/ControleLivros.h"
#include "core/Estaticos.h"
#include "core_fixture.h"

namespace {

using Records = CoreFixture;

// The record as created on a first launch. Its AparecerInstrucao and StrMidia differ from the
// plain field defaults, which are false and empty and are used when a stored text lacks the
// member.
const std::string kSaveNovo =
    R"({"AparecerInstrucao":true,"SenhaApp":"","MetodoGravacao":0,"StrMidia":"Audio","Usuario":"","TipoUsuario":"","CaminhoPasta":"","ListaDownload":[]})";

// Each loader writes a new record when its key is absent, so after this call the three shared
// records and their keys in the store agree.
void load_all() {
  ControleLivros::LoadSave();
  ControleInfos::LoadSave();
  ControleInfos::LoadSaveDownload();
}

TEST_F(Records, FirstLaunchWritesTheThreeKeys) {
  load_all();
  EXPECT_EQ(prefs().string("Save"), kSaveNovo);
  EXPECT_EQ(prefs().string("SaveDownload"), R"({"ListaDownload":[]})");
  EXPECT_EQ(prefs().string("SaveLivro"), R"({"ListaDownload":[]})");
}

// The texts are compared whole, so a change in member order, spacing or escaping fails here.
// Renaming a member would also leave records already stored unreadable under the new name.
TEST_F(Records, WrittenInFieldOrderWithEveryMember) {
  load_all();
  ControleInfos::StrSave.ListaDownload.push_back({"7", "Livro ç", "3", true, false, "/r/"});
  // Saving the folder writes the whole record, so the entry pushed just above goes to the store
  // with it.
  ControleInfos::SalvarCaminhoPasta("/sd/Orlan Audios/");
  EXPECT_EQ(prefs().string("Save"),
            R"({"AparecerInstrucao":true,"SenhaApp":"","MetodoGravacao":0,"StrMidia":"Audio",)"
            R"("Usuario":"","TipoUsuario":"","CaminhoPasta":"/sd/Orlan Audios/","ListaDownload":)"
            R"([{"ID":"7","Livro":"Livro ç","StrVersao":"3","Audio":true,"Video":false,"Caminho":"/r/"}]})");

  // SalvarVideoDown receives only the path; the book id, video name and folder come from these
  // shared fields, which must be set before the call.
  ControleInfos::StrIDLIvro = "2";
  ControleInfos::StrVideo = "aula 1.mp4";
  ControleInfos::StrPastaLegenda = "Modulo \"A\"";
  ControleInfos::SalvarVideoDown("/v/aula 1.mp4");
  EXPECT_EQ(prefs().string("SaveDownload"),
            R"({"ListaDownload":[{"IDLivro":"2","StrVideo":"aula 1.mp4","StrPasta":"Modulo \"A\"",)"
            R"("StrCaminho":"/v/aula 1.mp4"}]})");

  // The first call only puts the book on the temporary list. SalvarLivroDownload then moves it
  // into the record and writes it, with VIDEO stored as 1.
  ControleLivros::SalvarLivroDownloadTemp("3", "", "", Estaticos::VIDEO, "/d/Orlan Audios/");
  ControleLivros::SalvarLivroDownload();
  EXPECT_EQ(prefs().string("SaveLivro"),
            R"({"ListaDownload":[{"ID":"3","Livro":"","StrVersao":"","TipoMidia":1,"Caminho":"/d/Orlan Audios/"}]})");
}

// Members are matched by name: order does not matter and unknown ones are ignored. A missing
// member, or one of the wrong kind such as "dois" for a number, leaves the field at its default.
TEST_F(Records, StoredTextsReadBackByMemberName) {
  // Members out of order, one missing, one unknown, one of the wrong kind.
  prefs().set_string("Save",
                     R"({"Usuario":"ana","Extra":5,"MetodoGravacao":"dois","CaminhoPasta":"/x/",)"
                     R"("ListaDownload":[{"Caminho":"/c/","ID":"4","Audio":true}]})");
  prefs().set_string("SaveLivro", R"({"ListaDownload":[{"TipoMidia":1,"ID":"9"},{"ID":"8"}]})");
  // An object without the expected list still counts as a record; it reads as an empty list and is
  // not set aside as damaged.
  prefs().set_string("SaveDownload", R"({"Outra":[]})");
  load_all();

  const auto& s = ControleInfos::StrSave;
  EXPECT_EQ(s.Usuario, "ana");
  EXPECT_EQ(s.CaminhoPasta, "/x/");
  EXPECT_EQ(s.MetodoGravacao, 0);
  EXPECT_FALSE(s.AparecerInstrucao);  // missing: the field's initial value, not the creation one
  EXPECT_EQ(s.StrMidia, "");
  ASSERT_EQ(s.ListaDownload.size(), 1u);
  EXPECT_EQ(s.ListaDownload[0], (ControleInfos::InfoLivro{"4", "", "", true, false, "/c/"}));

  ASSERT_EQ(ControleLivros::StrSave.ListaDownload.size(), 2u);
  EXPECT_EQ(ControleLivros::StrSave.ListaDownload[0], (ControleLivros::InfoLivro{"9", "", "", 1, ""}));
  EXPECT_EQ(ControleLivros::StrSave.ListaDownload[1].TipoMidia, 0);
  EXPECT_TRUE(ControleInfos::StrSaveDown.ListaDownload.empty());
  // Loading never rewrites a record that was read.
  EXPECT_EQ(prefs().string("SaveDownload"), R"({"Outra":[]})");
}

// Loading does not merge: an entry that was only in memory, here the one with "/old/", is lost.
TEST_F(Records, ALoadReplacesTheSharedRecord) {
  ControleLivros::StrSave.ListaDownload.push_back({"1", "", "", 0, "/old/"});
  prefs().set_string("SaveLivro", R"({"ListaDownload":[]})");
  ControleLivros::LoadSave();
  EXPECT_TRUE(ControleLivros::StrSave.ListaDownload.empty());
}

// One row for each saved record: its key, the damaged text, the loader to run, the type name
// expected in the log and the text expected in the store afterwards.
struct CorruptCase {
  const char* key;
  const char* stored;
  void (*load)();
  const char* type_name;
  std::string fresh;
};

TEST_F(Records, ATextThatIsNotARecordIsKeptAsideAndTheRecordStartsAfresh) {
  // Damage is more than broken syntax: "[1,2]" is valid JSON, but not an object, so it is no
  // record either. Keep the "Save" row before "SaveDownload": the log is searched by substring and
  // "ControleInfos.Save" also occurs in the other type name.
  const CorruptCase cases[] = {
      {"Save", R"({"AparecerInstrucao":tru)", ControleInfos::LoadSave, "ControleInfos.Save", kSaveNovo},
      {"SaveDownload", "[1,2]", ControleInfos::LoadSaveDownload, "ControleInfos.SaveDownload",
       R"({"ListaDownload":[])" "}"},
      {"SaveLivro", "", ControleLivros::LoadSave, "ControleLivros.Save", R"({"ListaDownload":[])" "}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    prefs().set_string(c.key, c.stored);
    c.load();
    // The damaged text is moved to a key with a suffix, such as "Save_corrompido", so that writing
    // the new record does not destroy it.
    EXPECT_EQ(prefs().string(std::string(c.key) + "_corrompido"), c.stored);
    EXPECT_EQ(prefs().string(c.key), c.fresh);
    // The log keeps growing over the cases, so the marker and this case's type name must stand on
    // the same line to count.
    bool logged = false;
    for (const auto& line : log())
      if (line.find("CORROMPIDO") != std::string::npos && line.find(c.type_name) != std::string::npos)
        logged = true;
    EXPECT_TRUE(logged);
  }
  // The damaged texts never reach the log.
  for (const auto& line : log()) EXPECT_EQ(line.find("tru"), std::string::npos) << line;
}

// The user name is placed in the record so that a log line quoting any of the saved text would
// contain it.
TEST_F(Records, SaveLogLinesNameTheTypeOnly) {
  load_all();
  ControleInfos::StrSave.Usuario = "segredo-do-usuario";
  ControleInfos::SaveData();
  ControleLivros::SalvarLivroDownloadTemp("5", "", "", 0, "/r/");
  ControleLivros::SalvarLivroDownload();
  bool save_line = false;
  for (const auto& line : log()) {
    EXPECT_EQ(line.find("segredo"), std::string::npos) << line;
    // The whole line is compared, so nothing may follow the type name.
    if (line == "SAVE: ControleInfos.Save") save_line = true;
  }
  EXPECT_TRUE(save_line);
}

// An entry is identified by its id together with its media type. The first batch of three stores
// two, and the second batch of two adds one, book 4.
TEST_F(Records, EachBookIsStoredOncePerMediaType) {
  load_all();
  ControleLivros::SalvarLivroDownloadTemp("3", "", "", 0, "/a/");
  ControleLivros::SalvarLivroDownloadTemp("3", "", "", 0, "/a/");  // ticked twice
  ControleLivros::SalvarLivroDownloadTemp("3", "", "", 1, "/a/");
  ControleLivros::SalvarLivroDownload();
  EXPECT_TRUE(ControleLivros::ListaTemp.empty());
  // The entry stored first wins: the video of book 3 keeps "/a/" and "/b/" is dropped.
  ControleLivros::SalvarLivroDownloadTemp("3", "", "", 1, "/b/");  // already stored as video
  ControleLivros::SalvarLivroDownloadTemp("4", "", "", 1, "/b/");
  ControleLivros::SalvarLivroDownload();

  const std::vector<ControleLivros::InfoLivro> expected = {
      {"3", "", "", 0, "/a/"}, {"3", "", "", 1, "/a/"}, {"4", "", "", 1, "/b/"}};
  EXPECT_EQ(ControleLivros::StrSave.ListaDownload, expected);
  // Reads the store again, to show that the list was written and not just changed in memory.
  ControleLivros::LoadSave();
  EXPECT_EQ(ControleLivros::StrSave.ListaDownload, expected);
}

TEST_F(Records, TickedBooksAreUntickedAndClearedWithoutTouchingTheStore) {
  load_all();
  ControleLivros::SalvarLivroDownloadTemp("1", "", "", 0, "/a/");
  ControleLivros::SalvarLivroDownloadTemp("2", "", "", 0, "/a/");
  ControleLivros::SalvarLivroDownloadTemp("1", "", "", 1, "/a/");
  // Unticking goes by id alone, so both the audio and the video entry of book 1 leave and one of
  // the three remains.
  ControleLivros::RemoverLivroDownloadTemp("1");
  ASSERT_EQ(ControleLivros::ListaTemp.size(), 1u);
  EXPECT_EQ(ControleLivros::ListaTemp[0].ID, "2");
  ControleLivros::ZerarLista();
  EXPECT_TRUE(ControleLivros::ListaTemp.empty());
  // Still the text written by the first load, since the temporary list reaches the store only
  // through SalvarLivroDownload.
  EXPECT_EQ(prefs().string("SaveLivro"), R"({"ListaDownload":[]})");
}

TEST_F(Records, RemoverLivroRemovesOnlyTheEntryOfTheCurrentMediaType) {
  load_all();
  ControleLivros::SalvarLivroDownloadTemp("3", "", "", 0, "/a/");
  ControleLivros::SalvarLivroDownloadTemp("3", "", "", 1, "/a/");
  ControleLivros::SalvarLivroDownload();

  // RemoverLivro takes no media type; it uses the one selected in Estaticos, which must be set
  // before the call.
  Estaticos::SetTIPOdeMIDIA(Estaticos::VIDEO);
  ControleLivros::RemoverLivro("3");
  ASSERT_EQ(ControleLivros::StrSave.ListaDownload.size(), 1u);
  EXPECT_EQ(ControleLivros::StrSave.ListaDownload[0].TipoMidia, 0);
  EXPECT_EQ(prefs().string("SaveLivro"),
            R"({"ListaDownload":[{"ID":"3","Livro":"","StrVersao":"","TipoMidia":0,"Caminho":"/a/"}]})");

  // An id that is not stored changes nothing, and the record is still written.
  ControleLivros::StrSave.ListaDownload.push_back({"8", "", "", 0, "/m/"});
  // Book 8 was added in memory without saving, so finding it in the store proves that this call
  // wrote the record although it removed nothing.
  ControleLivros::RemoverLivro("99");
  EXPECT_NE(prefs().string("SaveLivro").find(R"("ID":"8")"), std::string::npos);
}

TEST_F(Records, DeletarLivroDownloadKeepsTheOthersInOrderAndDeletesTheBooksFiles) {
  load_all();
  // Creates a real file and returns its path, so that deletion can be checked on disk.
  auto file = [&](const std::string& name) {
    std::string path = dir() + "/" + name;
    std::ofstream(path) << "video";
    return path;
  };
  // Book 2 appears twice, apart and in different folders: both entries must go, and no neighbour
  // may be skipped or moved while they are removed.
  const std::vector<InfosDownload> all = {
      {"1", "a.mp4", "M", file("a.mp4")}, {"2", "b.mp4", "M", file("b.mp4")},
      {"3", "c.mp4", "M", file("c.mp4")}, {"2", "d.mp4", "N", file("d.mp4")},
      {"4", "e.mp4", "N", file("e.mp4")}};
  // The record gets a copy, so the paths of the removed entries are still at hand for the checks
  // below.
  ControleInfos::StrSaveDown.ListaDownload = all;
  ControleInfos::DeletarLivroDownload("2");

  const std::vector<InfosDownload> kept = {all[0], all[2], all[4]};
  EXPECT_EQ(ControleInfos::StrSaveDown.ListaDownload, kept);
  EXPECT_FALSE(std::filesystem::exists(all[1].StrCaminho));
  EXPECT_FALSE(std::filesystem::exists(all[3].StrCaminho));
  EXPECT_TRUE(std::filesystem::exists(all[0].StrCaminho));
  // Loading again replaces the list in memory, so the second comparison tests what was stored.
  ControleInfos::LoadSaveDownload();
  EXPECT_EQ(ControleInfos::StrSaveDown.ListaDownload, kept);
}

}  // namespace
