// Each route of the server, driven with libcurl over TLS (plain HTTP for the video server), and
// the exact answer shapes the player parses.

#include <gmock/gmock.h>

#include "platform/host/log.h"
#include "unit/server/fixture.h"
#include "unit/server/zip_reading.h"

namespace server_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

const std::string kVersion = "/zelvoorlannew/ws/executa.aspx?comando=pegaVersao";
// Ends right after "chave=", so each test appends the key it wants to send.
const std::string kBookQuery =
    "/zelvoorlannew/ws/api.aspx?comando=select&select=select%20*%20from%20livros%20where%20"
    "versao_audio%20%3E%200%20order%20by%20sequencia&campo=NOME_LIVRO&chave=";

// Keeps empty pieces, so n separators give n + 1 parts: "a*b*" split at "*" gives "a", "b" and "".
// The separator must not be empty, or the search would never move forward.
std::vector<std::string> split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != std::string::npos;
       start = at + separator.size())
    parts.push_back(text.substr(start, at - start));
  parts.push_back(text.substr(start));
  return parts;
}

// The search goes on after the inserted text, so a replacement that contains the searched text is
// not replaced again.
std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

// The login screens' extraction: the marker becomes "^", the second piece up to "<".
std::string payload_by_marker(const std::string& page) {
  // For a page with "Label1">0,3< the marker turns into "^", the second piece starts with 0,3< and
  // the cut at "<" leaves 0,3. A page without the marker gives an empty string, which differs from
  // the "0" of a refused login.
  auto pieces = split(replace_all(page, "\"Label1\">", "^"), "^");
  return pieces.size() < 2 ? "" : split(pieces[1], "<")[0];
}

// The catalogue's extraction: quotes removed first, then "Label1>".
std::string payload_without_quotes(const std::string& page) {
  // Here the quotes are gone before the search, so the marker is looked for without them. The page
  // has to suit both ways of reading it.
  auto pieces = split(replace_all(replace_all(page, "\"", ""), "Label1>", "^"), "^");
  return pieces.size() < 2 ? "" : split(pieces[1], "<")[0];
}

// Both values are escaped because Ana's password holds spaces, an ampersand and letters outside
// ASCII. A bare "&" would end the parameter early.
std::string login(const std::string& user, const std::string& password) {
  return "/zelvoorlannew/ws/executa.aspx?comando=login&usuario=" + escape(user) +
         "&senha=" + escape(password);
}

class Routes : public ServerSuite {};

// The value at position n is the audio version of the book with id n, so gaps must be filled with
// 0 to keep later books in place.
TEST_F(Routes, VersionPageHoldsTheVersionOfEachBookByPosition) {
  Fetched page = get(https(kVersion));
  ASSERT_EQ(page.code, CURLE_OK);
  EXPECT_EQ(page.status, 200);
  EXPECT_THAT(page.header("content-type"), HasSubstr("text/html"));
  // Books 1, 2 and 5 have versions 3, 2 and 1; ids 0 and 3 have no book, book 4 has version 0.
  EXPECT_EQ(payload_by_marker(page.body), "0,3,2,0,0,1");
  EXPECT_EQ(payload_without_quotes(page.body), "0,3,2,0,0,1");
}

// A wrong password, an empty one, an unknown user and the start of a right password all get the
// same "0", so the answer does not tell which part was wrong.
TEST_F(Routes, LoginAnswersThePayloadOrZero) {
  struct Case {
    std::string user, password, payload;
  } cases[] = {
      {"coordenador", "demo-coord", Tiny::kCoordinatorPayload},
      {"coordenador", "demo-coorD", "0"},
      {"coordenador", "", "0"},
      {"ninguem", "demo-coord", "0"},
      {"", "demo-coord", "0"},
      {"Ana Paula", Tiny::kAnaPassword, Tiny::kAnaPayload},
      {"Ana Paula", "senha", "0"},
      {"quebrado", "x", "0"},  // a payload that could not travel in the page is never sent
  };
  for (const auto& c : cases) {
    Fetched page = get(https(login(c.user, c.password)));
    ASSERT_EQ(page.code, CURLE_OK);
    EXPECT_EQ(payload_by_marker(page.body), c.payload) << c.user << " / " << c.password;
  }
}

// Forms may send a space as "+". The escaped password holds no "%20" other than its spaces, so the
// replacement changes just those.
TEST_F(Routes, LoginTakesSpacesEncodedAsPlus) {
  std::string query = "/zelvoorlannew/ws/executa.aspx?comando=login&usuario=Ana+Paula&senha=" +
                      replace_all(escape(Tiny::kAnaPassword), "%20", "+");
  EXPECT_EQ(payload_by_marker(get(https(query)).body), Tiny::kAnaPayload);
}

// The suite's own server is quiet, so this test starts a second one over the same folder that logs
// its requests. One login and one book list bring a name, a password and the key through it.
TEST_F(Routes, LogNeverCarriesPasswordsNamesOrTheKey) {
  std::vector<std::string> lines;
  // The observer writes into a local vector by reference, so it has to be removed before the
  // function ends.
  int handle = platform::log::add_observer(
      [&](platform::log::Level, std::string_view line) { lines.emplace_back(line); });
  school_server::ServerOptions options;
  options.content = content();
  options.https_port = 0;
  options.http_port = 0;
  school_server::SchoolServer logging(options);  // not quiet: one line per request
  std::string error;
  ASSERT_TRUE(logging.start(&error)) << error;
  std::string base = "https://127.0.0.1:" + std::to_string(logging.https_port());
  fetch(base + login("Ana Paula", Tiny::kAnaPassword), tls());
  fetch(base + kBookQuery + Tiny::kSelectKey, tls());
  // Stopped before the observer is removed and the lines are read, so that the log of both
  // requests is in by then.
  logging.stop();
  platform::log::remove_observer(handle);

  // With no lines at all, the loop below would pass without checking anything.
  ASSERT_FALSE(lines.empty());
  // The parameter names are checked too, so a line that printed the query with its values blanked
  // would also fail.
  for (const auto& line : lines) {
    EXPECT_THAT(line, Not(HasSubstr("senha"))) << line;
    EXPECT_THAT(line, Not(HasSubstr("Ana"))) << line;
    EXPECT_THAT(line, Not(HasSubstr(Tiny::kSelectKey))) << line;
    EXPECT_THAT(line, Not(HasSubstr("chave"))) << line;
  }
}

// The star ends each record rather than standing between records. Three books therefore split into
// four pieces, the last one empty, and the version is the ninth field, at index 8.
TEST_F(Routes, BookListSitsBetweenBracesWithEachRecordEndedByStar) {
  Fetched answer = get(https(kBookQuery + Tiny::kSelectKey));
  ASSERT_EQ(answer.code, CURLE_OK);
  EXPECT_EQ(answer.status, 200);
  // Book 4 has audio version 0 and is left out, as the query asks.
  EXPECT_EQ(answer.body,
            "{1|Inglês 1|1|Inglês|Básico|1|S|ING01|3*2|Inglês 2|2|Inglês|Básico|1|S|ING02|2*"
            "5|Mutável|5|Inglês|Básico|0|S|ING05|1*}");
  // Takes what lies between the braces: it starts after "{" and runs for one character less than
  // the position of "}".
  std::string list = answer.body.substr(1, answer.body.find('}') - 1);
  auto records = split(list, "*");
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records.back(), "");
  EXPECT_EQ(split(records[0], "|")[8], "3");
}

// The wrong keys are an empty one, one with its last character changed, one a character short, one
// a character long, and a request without the parameter. Together they catch a comparison that
// stops at the shorter length.
TEST_F(Routes, BookListRefusesAnyOtherKey) {
  std::string key = Tiny::kSelectKey;
  std::string wrong = key;
  // Picks a letter that differs from the present one, so the key is wrong whatever it ends with.
  wrong.back() = wrong.back() == 'z' ? 'y' : 'z';
  for (const std::string& query :
       {kBookQuery, kBookQuery + wrong, kBookQuery + key.substr(0, 49), kBookQuery + key + "0",
        replace_all(kBookQuery, "&chave=", "")}) {
    Fetched answer = get(https(query));
    EXPECT_EQ(answer.status, 403) << query;
    EXPECT_EQ(answer.body.find('{'), std::string::npos) << query;
  }
}

// The key is right in both requests, so the 400 comes from the query. The table and the field are
// each changed alone to show that both are compared.
TEST_F(Routes, BookListMatchesTheQueryInsteadOfRunningIt) {
  std::string other = replace_all(kBookQuery, "livros", "usuarios");
  EXPECT_EQ(get(https(other + Tiny::kSelectKey)).status, 400);
  std::string field = replace_all(kBookQuery, "NOME_LIVRO", "SENHA");
  EXPECT_EQ(get(https(field + Tiny::kSelectKey)).status, 400);
}

TEST_F(Routes, TextFilesAndTheVideoListPointingAtTheVideoServer) {
  EXPECT_EQ(get(https("/zelvoorlannew/player/caminhos.txt")).body, "/mnt/sdcard,/sdcard\n");
  Fetched list = get(https("/zelvoorlannew/videos/modulov.txt"));
  auto lines = split(list.body, "\n");
  // The file ends with two line breaks, which gives the address and two empty pieces.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], server().video_base() + Tiny::kVideoPrefix + "modulov1.zip");
  // The address in the list is fetched just as it stands, which proves that it leads to the
  // running video server.
  EXPECT_EQ(fetch(lines[0]).status, 200);
  EXPECT_EQ(lines[1], "");
}

TEST_F(Routes, CoversAreJpegFilesByDecimalId) {
  Fetched cover = get(https("/zelvoorlannew/images/capa1.jpg"));
  EXPECT_EQ(cover.status, 200);
  EXPECT_EQ(cover.header("content-type"), "image/jpeg");
  EXPECT_EQ(cover.body, read_file(content() / "covers/capa1.jpg"));
  // Book 1 has a cover, but its id is written without leading zeros. capa2 is well formed and
  // fails because no such file exists.
  EXPECT_EQ(get(https("/zelvoorlannew/images/capa01.jpg")).status, 404);
  EXPECT_EQ(get(https("/zelvoorlannew/images/capa2.jpg")).status, 404);
}

// One archive joins two folders, the lessons of modulo1 and the exams of modulo1p. Each folder has
// an entry of its own ahead of its files, and ElementsAre checks the order as well as the names.
TEST_F(Routes, ArchiveHoldsTheLessonsAndExamsStored) {
  Fetched archive = get(https("/zelvoorlannew/sounds/AudiosPlayer/modulo1.zip"));
  ASSERT_EQ(archive.status, 200);
  EXPECT_EQ(archive.header("content-length"), std::to_string(archive.body.size()));
  EXPECT_EQ(archive.header("content-type"), "application/zip");
  auto entries = zip_entries(archive.body);
  ASSERT_TRUE(entries);
  EXPECT_THAT(
      names_of(*entries),
      ElementsAre("modulo1/", "modulo1/Extra+/", "modulo1/Extra+/Faixa 01.ogg", "modulo1/Lição 1/",
                  "modulo1/Lição 1/Faixa 01.ogg", "modulo1/Lição 1/Faixa 02.mp3", "modulo1p/",
                  "modulo1p/Prova 1/", "modulo1p/Prova 1/Faixa 01.ogg"));
  // Stored means that the tracks are not compressed again.
  for (const auto& entry : *entries) EXPECT_TRUE(entry.stored) << entry.name;
  EXPECT_EQ(zip_entry(archive.body, "modulo1/Lição 1/Faixa 02.mp3"),
            read_file(content() / "audio/modulo1/Lição 1/Faixa 02.mp3"));
}

TEST_F(Routes, ArchiveOfABookWithoutExamsHasNoExamFolder) {
  auto entries = zip_entries(get(https("/zelvoorlannew/sounds/AudiosPlayer/modulo2.zip")).body);
  ASSERT_TRUE(entries);
  EXPECT_THAT(names_of(*entries),
              ElementsAre("modulo2/", "modulo2/Lição 1/", "modulo2/Lição 1/Faixa 01.ogg"));
}

// Neither id has an archive: there is no audio folder for book 3, and 01 is not accepted as
// another way to write 1.
TEST_F(Routes, ArchiveIsNotFoundForUnknownOrZeroPaddedIds) {
  EXPECT_EQ(get(https("/zelvoorlannew/sounds/AudiosPlayer/modulo3.zip")).status, 404);
  EXPECT_EQ(get(https("/zelvoorlannew/sounds/AudiosPlayer/modulo01.zip")).status, 404);
}

TEST_F(Routes, ArchiveAnswersByteRanges) {
  std::string address = https("/zelvoorlannew/sounds/AudiosPlayer/modulo1.zip");
  std::string whole = get(address).body;
  FetchOptions options = tls();
  // Both ends count, so 100-199 is 100 bytes.
  options.range = "100-199";
  Fetched part = fetch(address, options);
  EXPECT_EQ(part.status, 206);
  EXPECT_EQ(part.body, whole.substr(100, 100));
  EXPECT_EQ(part.header("content-range"), "bytes 100-199/" + std::to_string(whole.size()));
}

// The first fetch makes the server build the archive, so the second shows whether it notices new
// folders. The files stay in the shared folder afterwards, which is why this uses book 5, whose
// archive no other test here asks for.
TEST_F(Routes, ArchiveIsBuiltAgainWhenItsFoldersChange) {
  std::string address = https("/zelvoorlannew/sounds/AudiosPlayer/modulo5.zip");
  auto before = zip_entries(get(address).body);
  ASSERT_TRUE(before);
  write_file(content() / "audio/modulo5/Lição 2/Faixa 01.mp3", pattern(100, 11));
  fs::create_directories(content() / "audio/modulo5p/Prova 1");
  write_file(content() / "audio/modulo5p/Prova 1/Faixa 01.ogg", pattern(100, 12));
  auto after = zip_entries(get(address).body);
  ASSERT_TRUE(after);
  // Three entries before the change: the book's folder, its one lesson and the track.
  EXPECT_EQ(before->size(), 3u);
  EXPECT_THAT(names_of(*after),
              ElementsAre("modulo5/", "modulo5/Lição 1/", "modulo5/Lição 1/Faixa 01.ogg",
                          "modulo5/Lição 2/", "modulo5/Lição 2/Faixa 01.mp3", "modulo5p/",
                          "modulo5p/Prova 1/", "modulo5p/Prova 1/Faixa 01.ogg"));
}

TEST_F(Routes, VideoFilesComeOverPlainHttpAsTheCatalogueLaysThemOut) {
  std::string prefix = Tiny::kVideoPrefix;
  Fetched video =
      fetch(http(prefix + "ingles1/" + escape("Módulo 1") + "/" + escape("Aula 1.mp4")));
  EXPECT_EQ(video.status, 200);
  EXPECT_EQ(video.header("content-type"), "video/mp4");
  EXPECT_EQ(video.body, read_file(content() / "mp4_zip/ingles1/Módulo 1/Aula 1.mp4"));
  // A module without a title leaves an empty segment in the address.
  EXPECT_EQ(fetch(http(prefix + "ingles1//Boas-vindas.mp4")).body,
            read_file(content() / "mp4_zip/ingles1/Boas-vindas.mp4"));
  FetchOptions range;
  range.range = "1000-";
  Fetched tail = fetch(http(prefix + "ingles1//Boas-vindas.mp4"), range);
  EXPECT_EQ(tail.status, 206);
  // The file has 4000 bytes, so a range from 1000 to the end leaves 3000.
  EXPECT_EQ(tail.body.size(), 3000u);
  EXPECT_EQ(fetch(http(prefix + "ingles1/Nada.mp4")).status, 404);
}

// This archive is built from video/modulov1, a folder apart from mp4_zip, though its address lies
// under the same prefix as the single videos.
TEST_F(Routes, VideoServerBuildsTheBooksVideoArchive) {
  auto entries = zip_entries(fetch(http(std::string(Tiny::kVideoPrefix) + "modulov1.zip")).body);
  ASSERT_TRUE(entries);
  EXPECT_THAT(names_of(*entries), ElementsAre("modulov1/", "modulov1/Apresentação.mp4"));
}

TEST_F(Routes, VideoPathsCannotClimbOutOfTheVideoFolder) {
  FetchOptions as_is;
  // Without this, libcurl would resolve the dots itself and the server would never see them.
  as_is.path_as_is = true;
  std::string prefix = Tiny::kVideoPrefix;
  // The paths try plain dots, encoded dots in both cases and the video folder itself. The files
  // they name do exist in the content folder, one level above mp4_zip, so a 404 is not simply due
  // to a missing file.
  for (const std::string& path : {prefix + "../../books.txt", prefix + "%2e%2e/users.txt",
                                  prefix + "ingles1/%2E%2E/%2E%2E/select-key.txt", prefix + "."}) {
    Fetched answer = fetch(http(path), as_is);
    EXPECT_EQ(answer.status, 404) << path;
    EXPECT_THAT(answer.body, Not(HasSubstr(Tiny::kSelectKey))) << path;
  }
}

TEST_F(Routes, ProbeAnswersOnBothPorts) {
  EXPECT_EQ(get(https("/probe")).status, 200);
  EXPECT_EQ(fetch(http("/probe")).status, 200);
}

// The certificate must fail against the system's store, which shows that the other tests pass
// because they name the suite's authority. The second request speaks plain HTTP to the HTTPS port
// and must not get a normal answer.
TEST_F(Routes, TlsIsRealAndOnlyTheSuitesAuthorityIsTrusted) {
  FetchOptions system_store;
  EXPECT_EQ(fetch(https("/probe"), system_store).code, CURLE_PEER_FAILED_VERIFICATION);
  EXPECT_NE(fetch("http://127.0.0.1:" + std::to_string(server().https_port()) + "/probe").status,
            200);
}

}  // namespace
}  // namespace server_test
