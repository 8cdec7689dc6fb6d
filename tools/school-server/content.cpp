/*
 * Answers questions about the content folder: its books and their audio versions, who may log in,
 * and where a book's files lie. books.txt and users.txt are read anew on each call, so an edit
 * shows in the next answer without a restart. Their text passes from read_text through data_lines
 * and split into fields. The path methods only join names and do not check that anything is there.
 */
#include "school-server/content.h"

#include <charconv>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/host/log.h"
#include "school-server/passwords.h"

namespace school_server {
namespace fs = std::filesystem;
namespace {

// Empty parts are kept: "a||b" gives "a", "" and "b", and an empty text gives one empty part. The
// parts are views, so `text` has to outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Takes the whole text or nothing: "12" gives 12, while "", "12a", "+1", "-1" and a number too
// large for int give nothing.
std::optional<int> decimal(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 0)
    return std::nullopt;
  return value;
}

// The lines of a file that carry data: comments ("#") and blank lines are skipped, a final
// carriage return is dropped.
std::vector<std::string> data_lines(const std::optional<std::string>& text) {
  std::vector<std::string> lines;
  if (!text) return lines;
  std::istringstream in(*text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    lines.push_back(line);
  }
  return lines;
}

std::optional<BookRecord> parse_book(const std::string& line) {
  // book_list ends each record with "*", so one inside a line would split the record in two.
  if (line.find_first_of("*{}") != std::string::npos) return std::nullopt;
  auto fields = split(line, '|');
  // The id is the first field and the audio version the ninth; further fields are allowed and stay
  // in the record's line.
  if (fields.size() < 9) return std::nullopt;
  auto id = decimal(fields[0]);
  auto version = decimal(fields[8]);
  if (!id || !version) return std::nullopt;
  return BookRecord{line, *id, *version};
}

// A check against this hash stands in for an unknown user, so that the answer takes as long as
// for a known user with a wrong password.
const std::string& stand_in_hash() {
  static std::once_flag once;
  static std::string hash;
  std::call_once(once, [] { hash = hash_password("stand-in", HashCost::Interactive); });
  return hash;
}

}  // namespace

ContentFolder::ContentFolder(fs::path root) : root_(std::move(root)) {}

std::optional<std::string> ContentFolder::read_text(const fs::path& relative) const {
  std::ifstream in(root_ / relative, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<BookRecord> ContentFolder::books() const {
  std::vector<BookRecord> books;
  for (const auto& line : data_lines(read_text("books.txt"))) {
    if (auto book = parse_book(line)) {
      books.push_back(std::move(*book));
    } else {
      platform::log::warn("BOOKS ::: skipped a line of books.txt that is not a book record");
    }
  }
  return books;
}

// One number per id from 0 to the highest, with 0 where no book has that id: id 1 at version 3 and
// id 3 at version 2 give "0,3,0,2". Without books the list is "0"; of two lines with the same id
// the later one counts.
std::string ContentFolder::version_list() const {
  auto all = books();
  int highest = 0;
  for (const auto& book : all) highest = std::max(highest, book.id);
  std::vector<int> versions(static_cast<size_t>(highest) + 1, 0);
  for (const auto& book : all) versions[static_cast<size_t>(book.id)] = book.audio_version;
  std::string list;
  for (size_t i = 0; i < versions.size(); ++i) {
    if (i > 0) list += ',';
    list += std::to_string(versions[i]);
  }
  return list;
}

// A book at audio version 0 is left out here, though it keeps its place in version_list.
std::string ContentFolder::book_list() const {
  std::string list;
  for (const auto& book : books())
    if (book.audio_version > 0) list += book.line + "*";
  return list;
}

std::string ContentFolder::login_payload(std::string_view user, std::string_view password) const {
  if (user.empty() || password.empty()) return "0";
  for (const auto& line : data_lines(read_text("users.txt"))) {
    auto fields = split(line, '\t');
    // A line without exactly three fields is passed over, even when the name matches. The first
    // line that does match decides; later ones for the same name are not looked at.
    if (fields.size() != 3 || fields[0] != user) continue;
    if (!payload_fits_page(fields[2])) {
      platform::log::warn("USERS ::: a payload of users.txt cannot travel in a page");
      return "0";
    }
    return password_matches(std::string(fields[1]), password) ? std::string(fields[2]) : "0";
  }
  // The result is dropped: only the time this takes matters.
  password_matches(stand_in_hash(), password);
  return "0";
}

bool payload_fits_page(std::string_view payload) {
  return payload.find_first_of("<^\"\r\n\t") == std::string_view::npos;
}

fs::path ContentFolder::cover(int id) const {
  return root_ / "covers" / ("capa" + std::to_string(id) + ".jpg");
}
fs::path ContentFolder::lessons(int id) const {
  return root_ / "audio" / ("modulo" + std::to_string(id));
}
// The "p" keeps exams apart from lessons: for id 1, audio/modulo1p beside audio/modulo1.
fs::path ContentFolder::exams(int id) const {
  return root_ / "audio" / ("modulo" + std::to_string(id) + "p");
}
fs::path ContentFolder::video_book(int id) const {
  return root_ / "video" / ("modulov" + std::to_string(id));
}
fs::path ContentFolder::video_files() const { return root_ / "mp4_zip"; }
fs::path ContentFolder::cache() const { return root_ / "cache"; }
fs::path ContentFolder::tls() const { return root_ / "tls"; }
fs::path ContentFolder::select_key_file() const { return root_ / "select-key.txt"; }

}  // namespace school_server
