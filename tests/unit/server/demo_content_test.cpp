// The demo content that scripts/demo-content makes, served by the school server and walked as
// the player would: the fixed books and accounts that scripts rely on, real audio, exams, the
// video list and every video that the committed catalogue files lead to.

#include <gmock/gmock.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "unit/server/fixture.h"
#include "unit/server/zip_reading.h"

namespace server_test {
namespace {

using ::testing::ElementsAre;

// Keeps empty parts: "a**b" gives three, and a text ending in the separator gives an empty last
// one, which some callers drop. An empty text gives one empty part, so the result is never empty.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
    parts.push_back(text.substr(start, at - start));
  parts.push_back(text.substr(start));
  return parts;
}

// The text from the label's closing bracket to the next tag, or nothing if the page has no such
// label. The 9 added below is the length of the text searched for.
std::string payload(const std::string& page) {
  auto start = page.find("\"Label1\">");
  if (start == std::string::npos) return "";
  start += 9;
  return page.substr(start, page.find('<', start) - start);
}

// Each segment percent-encoded, the separators (and empty segments) kept.
std::string escape_path(const std::string& path) {
  std::string escaped;
  auto segments = split(path, '/');
  for (size_t i = 0; i < segments.size(); ++i) {
    if (i > 0) escaped += '/';
    // Separators are written apart from the segments, so "a//b" keeps both slashes and an empty
    // segment is not passed on for escaping.
    if (!segments[i].empty()) escaped += escape(segments[i]);
  }
  return escaped;
}

// Judges by the first bytes that the extension calls for: the Ogg page mark, or for MP3 an ID3 tag
// or the 0xFF that begins a frame. The cast matters because char may be signed, and 0xFF would
// then compare as -1.
bool is_audio(const std::string& bytes, const std::string& name) {
  if (name.ends_with(".ogg")) return bytes.rfind("OggS", 0) == 0;
  if (name.ends_with(".mp3"))
    return bytes.rfind("ID3", 0) == 0 ||
           (bytes.size() > 1 && static_cast<unsigned char>(bytes[0]) == 0xFF);
  return false;
}

// The lessons of an archive: lesson folder name -> track names.
std::map<std::string, std::vector<std::string>> lessons_of(const std::vector<ZipEntry>& entries,
                                                           const std::string& top) {
  std::map<std::string, std::vector<std::string>> lessons;
  for (const auto& entry : entries) {
    auto parts = split(entry.name, '/');
    // "modulo1/Lição 1/Faixa 01.ogg" splits into three parts, and so does the folder entry
    // "modulo1/Lição 1/", with an empty last one. The top folder must match whole, so the exams
    // under "modulo1p" stay out of the lessons of "modulo1".
    if (parts.size() != 3 || parts[0] != top || parts[1].empty()) continue;
    // The lookup creates the lesson, so a folder entry with no tracks still counts as one.
    auto& tracks = lessons[parts[1]];
    if (!parts[2].empty()) tracks.push_back(parts[2]);
  }
  return lessons;
}

// Making the content is done once for the whole suite, and the tests share one folder and one
// running server. They should therefore only read from both.
class DemoContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::make_unique<TempFolder>();
    // The script gets the server's path and the folder for the catalogue files through its
    // environment, and the content folder as its argument. Its output goes to a log that is
    // printed if it fails.
    std::string command = "SCHOOL_SERVER='" + std::string(ESTANTE_BIN_DIR) +
                          "/school-server' DEMO_PACKAGED_DIR='" + packaged().string() + "' '" +
                          ESTANTE_SOURCE_DIR + "/scripts/demo-content' '" + content().string() +
                          "' > '" + folder_->file("demo.log") + "' 2>&1";
    // A failure here leaves the server pointer empty, which makes SetUp fail each test with a
    // message in place of a null access.
    ASSERT_EQ(std::system(command.c_str()), 0) << read_file(folder_->file("demo.log"));
    school_server::ServerOptions options;
    options.content = content();
    options.https_port = 0;
    options.http_port = 0;
    options.quiet = true;
    server_ = std::make_unique<school_server::SchoolServer>(options);
    std::string error;
    if (!server_->start(&error)) {
      // A server that did not start is dropped for the same reason.
      server_.reset();
      FAIL() << error;
    }
  }
  static void TearDownTestSuite() {
    // The server goes first, because it serves from the folder that the next line removes.
    server_.reset();
    folder_.reset();
  }
  void SetUp() override { ASSERT_TRUE(server_) << "the demo content was not made or served"; }

  static fs::path content() { return folder_->file("content"); }
  static fs::path packaged() { return folder_->file("packaged"); }
  // Trusts the authority whose certificate lies in the content folder, as the server's own
  // certificate is not from a public one.
  static Fetched get(const std::string& path) {
    FetchOptions options;
    options.ca_file = (content() / "tls/ca.pem").string();
    return fetch("https://127.0.0.1:" + std::to_string(server_->https_port()) + path, options);
  }
  // The book records in the order of the query, with fields parted by "|": the first is the id and
  // the second the name.
  static std::vector<std::string> book_records() {
    std::string key = read_file(content() / "select-key.txt");
    // The last character of the file is its line end, not part of the key.
    key.pop_back();
    std::string answer =
        get("/zelvoorlannew/ws/api.aspx?comando=select&select=select%20*%20from%20livros%20where%20"
            "versao_audio%20%3E%200%20order%20by%20sequencia&campo=NOME_LIVRO&chave=" +
            key)
            .body;
    // The answer stands in braces and each record ends in "*": "{1|A*2|B*}" becomes "1|A", "2|B"
    // and an empty part, which is dropped below.
    auto records = split(answer.substr(1, answer.find('}') - 1), '*');
    records.pop_back();
    return records;
  }
  static std::vector<ZipEntry> archive(int id) {
    auto bytes = get("/zelvoorlannew/sounds/AudiosPlayer/modulo" + std::to_string(id) + ".zip");
    auto entries = zip_entries(bytes.body);
    // An archive that cannot be read becomes an empty list, so the callers fail in their own
    // checks on lessons.
    return entries.value_or(std::vector<ZipEntry>{});
  }

  static std::unique_ptr<TempFolder> folder_;
  static std::unique_ptr<school_server::SchoolServer> server_;
};

std::unique_ptr<TempFolder> DemoContent::folder_;
std::unique_ptr<school_server::SchoolServer> DemoContent::server_;

TEST_F(DemoContent, AccountsLogInWithTheirTypeAndBooks) {
  std::set<std::string> ids;
  for (const auto& record : book_records()) ids.insert(split(record, '|')[0]);
  EXPECT_EQ(ids.size(), 6u);
  struct Case {
    std::string user, password, type;
  } cases[] = {{"coordenador", "demo-coord", "O"},
               {"professor", "demo-prof", "P"},
               {"aluno", "demo-aluno", "N"}};
  for (const auto& c : cases) {
    auto fields =
        split(payload(get("/zelvoorlannew/ws/executa.aspx?comando=login&usuario=" + c.user +
                          "&senha=" + c.password)
                          .body),
              '*');
    // The fields below are read by position, up to index 4, so a shorter answer must end the test
    // here.
    ASSERT_GE(fields.size(), 5u) << c.user;
    EXPECT_EQ(fields[1], c.type) << c.user;
    // The fifth field holds the account's book ids joined by "-", and each must be a book that the
    // query also lists.
    for (const auto& id : split(fields[4], '-')) EXPECT_TRUE(ids.count(id)) << c.user << " " << id;
    // A wrong password gives the same kind of page, with "0" in place of the fields.
    EXPECT_EQ(payload(get("/zelvoorlannew/ws/executa.aspx?comando=login&usuario=" + c.user +
                          "&senha=errada")
                          .body),
              "0");
  }
}

TEST_F(DemoContent, BooksOneAndTwoAreTheFixedOnes) {
  // The query sorts the books, so these two must come first.
  EXPECT_EQ(split(book_records()[0], '|')[1], "Inglês 1");
  EXPECT_EQ(split(book_records()[1], '|')[1], "Inglês 2");
  auto one = archive(1);
  auto lessons = lessons_of(one, "modulo1");
  std::vector<std::string> tracks = {"Faixa 01.ogg", "Faixa 02.mp3", "Faixa 03.ogg"};
  ASSERT_EQ(lessons.size(), 5u);
  for (const char* lesson : {"Lição 1", "Lição 2", "Lição 3", "Lição 4"})
    EXPECT_EQ(lessons[lesson], tracks) << lesson;
  EXPECT_TRUE(lessons.count("Extra+"));
  // A missing exam folder would be created empty by the lookup, so this covers both a missing and
  // an empty one.
  EXPECT_FALSE(lessons_of(one, "modulo1p")["Prova 1"].empty());

  auto two = archive(2);
  // Book 2 must have no exam folder at all, not even an empty one.
  EXPECT_THAT(names_of(two),
              ::testing::Not(::testing::Contains(::testing::StartsWith("modulo2p"))));
  auto two_lessons = lessons_of(two, "modulo2");
  std::vector<std::string> names;
  for (const auto& [name, _] : two_lessons) names.push_back(name);
  // The map is sorted by name, so this comparison does not depend on the order of the archive's
  // entries.
  EXPECT_THAT(names, ElementsAre("Lição 1", "Lição 2", "Lição 3"));
}

TEST_F(DemoContent, EveryBookHasLessonsOfRealTracksAndTwoHaveExams) {
  int with_exams = 0, plus_folders = 0;
  for (const auto& record : book_records()) {
    int id = std::stoi(split(record, '|')[0]);
    std::string top = "modulo" + std::to_string(id);
    auto entries = archive(id);
    auto lessons = lessons_of(entries, top);
    EXPECT_GE(lessons.size(), 3u) << top;
    EXPECT_LE(lessons.size(), 5u) << top;
    for (const auto& [lesson, tracks] : lessons) {
      // Folders with a plus sign are counted apart and are not held to the two to four tracks of a
      // normal lesson.
      if (lesson.find('+') != std::string::npos) {
        ++plus_folders;
        continue;
      }
      EXPECT_GE(tracks.size(), 2u) << top << "/" << lesson;
      EXPECT_LE(tracks.size(), 4u) << top << "/" << lesson;
    }
    if (!lessons_of(entries, top + "p").empty()) ++with_exams;
    // The two bytes that begin a JPEG file.
    EXPECT_EQ(
        get("/zelvoorlannew/images/capa" + std::to_string(id) + ".jpg").body.rfind("\xFF\xD8", 0),
        0u);
  }
  EXPECT_EQ(with_exams, 2);
  EXPECT_EQ(plus_folders, 1);

  // Only the first book's tracks are unpacked and checked by content; the loop above looked at
  // names alone.
  std::string bytes = get("/zelvoorlannew/sounds/AudiosPlayer/modulo1.zip").body;
  auto entries = zip_entries(bytes);
  ASSERT_TRUE(entries);
  for (const auto& entry : *entries) {
    if (entry.name.back() == '/') continue;
    auto track = zip_entry(bytes, entry.name);
    ASSERT_TRUE(track) << entry.name;
    EXPECT_TRUE(is_audio(*track, entry.name)) << entry.name;
  }
}

TEST_F(DemoContent, VideoListLeadsToTheVideoArchivesOfTwoBooks) {
  auto lines = split(get("/zelvoorlannew/videos/modulov.txt").body, '\n');
  ASSERT_GE(lines.size(), 6u);
  for (size_t n = 0; n < lines.size(); ++n) {
    // The first two lines are full addresses of archives. Those after them need only be short, at
    // most four characters.
    if (n >= 2) {
      EXPECT_LE(lines[n].size(), 4u) << n;
      continue;
    }
    auto entries = zip_entries(fetch(lines[n]).body);
    ASSERT_TRUE(entries) << lines[n];
    EXPECT_EQ(entries->front().name, "modulov" + std::to_string(n + 1) + "/");
  }
}

TEST_F(DemoContent, CatalogueFilesAreTheCommittedOnesAndEveryVideoIsServed) {
  const std::string base = server_->video_base() + Tiny::kVideoPrefix;
  for (const char* file : {"1.json", "2.json"}) {
    std::string written = read_file(packaged() / file);
    // Compared as whole files, so any change in the text counts, even one that leaves the JSON
    // equal.
    EXPECT_EQ(written, read_file(fs::path(ESTANTE_SOURCE_DIR) / "assets/packaged" / file)) << file;
    auto book = nlohmann::json::parse(written)["data"][0];
    std::string root = book["CaminhoRaiz"];
    int videos = 0;
    for (const auto& module : book["Modulo"]) {
      std::string title = module["Titulo"];
      for (const auto& folder : module["Conteudo"]) {
        std::string pasta = folder["Pasta"];
        for (const auto& video : folder["Videos"]) {
          // The root brings its own final slash. An empty folder name is left out together with
          // its slash, since two slashes in a row would make another path.
          std::string address = root + title + "/" + (pasta.empty() ? "" : pasta + "/") +
                                video["Video"].get<std::string>();
          Fetched answer = fetch(base + escape_path(address));
          EXPECT_EQ(answer.status, 200) << address;
          // An MP4 file begins with a four-byte box size followed by this type.
          EXPECT_EQ(answer.body.substr(4, 4), "ftyp") << address;
          ++videos;
        }
      }
    }
    // Without a minimum, a catalogue with empty lists would pass with nothing fetched.
    EXPECT_GE(videos, 2) << file;
  }
}

// What ffmpeg writes on its standard output for these arguments.
std::string ffmpeg_output(const std::string& arguments) {
  std::string out;
  std::string command = "ffmpeg -nostdin -v error ";
  command += arguments;
  command += " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  // Appends by count, because raw pictures and samples contain zero bytes.
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// The players' checks need a picture that changes and sound that plays in every demo clip.
TEST_F(DemoContent, EveryVideoHasAMovingPictureAndSound) {
  int clips = 0;
  for (const auto& entry : fs::recursive_directory_iterator(content() / "mp4_zip")) {
    if (entry.path().extension() != ".mp4") continue;
    std::string input = "-i '";
    input += entry.path().string();
    input += "' ";
    SCOPED_TRACE(input);
    // Frames 0 and 12 as 16 x 12 grey pictures, one after the other.
    std::string frames = ffmpeg_output(input + "-vf \"select='eq(n\\,0)+eq(n\\,12)',scale=16:12,format=gray\" -vsync 0 -f rawvideo -");
    // One byte for each grey pixel: 192 for a picture and 384 for both. A clip too short to have
    // frame 12 would give less and stop here.
    ASSERT_EQ(frames.size(), 2u * 16 * 12);
    EXPECT_NE(frames.substr(0, 192), frames.substr(192));
    std::string samples = ffmpeg_output(input + "-map 0:a -ac 1 -ar 8000 -f s16le -");
    ASSERT_GT(samples.size(), 8000u);  // more than half a second
    double energy = 0;
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
      // Little-endian 16-bit samples: the bytes 0x2C and 0x01 give 44 + 256 = 300. The low byte
      // goes through unsigned char so that its sign cannot spread over the high byte, which does
      // carry the sign.
      const auto v = static_cast<std::int16_t>(static_cast<unsigned char>(samples[i]) | (samples[i + 1] << 8));
      energy += static_cast<double>(v) * v;
    }
    // The root mean square over all the samples, so a single click in a silent track is not
    // enough.
    EXPECT_GT(std::sqrt(energy / (samples.size() / 2)), 500.0);  // well above silence (of 32767)
    ++clips;
  }
  // Also catches a folder with no clips, where the loop would check nothing.
  EXPECT_GE(clips, 7);
}

}  // namespace
}  // namespace server_test
