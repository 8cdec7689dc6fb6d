#pragma once
// The content folder: everything the server answers comes from files in it (the layout is in
// README.md). Text files are read at each request, so edits show without a restart.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace school_server {

// One line of books.txt: the record as the web service sends it, fields separated by "|".
struct BookRecord {
  std::string line;
  int id = 0;             // field 0
  int audio_version = 0;  // field 8
};

class ContentFolder {
 public:
  explicit ContentFolder(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }

  // The valid records of books.txt in file order, which stands for the table's sequence order.
  std::vector<BookRecord> books() const;
  // Position n holds the audio version of book n, "0" for ids without a book.
  std::string version_list() const;
  // The records whose audio version is above 0, each ended by "*".
  std::string book_list() const;

  // The user's fields joined by "*" when the name and password match a line of users.txt,
  // else "0". The password is only ever compared with the stored hash.
  std::string login_payload(std::string_view user, std::string_view password) const;

  // The whole text of a file of the folder, nothing when it is missing.
  std::optional<std::string> read_text(const std::filesystem::path& relative) const;

  std::filesystem::path cover(int id) const;
  std::filesystem::path lessons(int id) const;
  std::filesystem::path exams(int id) const;
  std::filesystem::path video_book(int id) const;
  std::filesystem::path video_files() const;
  std::filesystem::path cache() const;
  std::filesystem::path tls() const;
  std::filesystem::path select_key_file() const;

 private:
  std::filesystem::path root_;
};

// Whether a user payload can travel inside the "Label1" element and be split as the player
// splits it: no "<", no "^", no double quote, no line break, no tab.
bool payload_fits_page(std::string_view payload);

}  // namespace school_server
