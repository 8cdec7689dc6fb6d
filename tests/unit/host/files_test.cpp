/*
 * Checks platform::files against a real file system. Each test makes its own TempFolder, fills it
 * with touch, plain POSIX calls or the functions under test, and compares what comes back with
 * what the disk then holds. For listings readdir is the independent reference for order and entry
 * kind, and for permissions stat is. Failure is returned as a value, false or an empty result, so
 * the tests check it like any other answer.
 */
#include "platform/host/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "support/folder/temp_folder.h"

namespace files = platform::files;
using test_support::TempFolder;

namespace {

// The stream is a temporary that closes at the end of the statement, so the content is complete
// before the next call looks at the file.
void touch(const std::string& path, const std::string& content = "x") { std::ofstream(path) << content; }

// The names readdir gives, in its order, that pass the test.
template <typename Test>
std::vector<std::string> readdir_names(const std::string& path, Test wanted) {
  std::vector<std::string> names;
  DIR* folder = opendir(path.c_str());
  // Names that start with a dot are left out, which drops "." and ".." along with hidden files.
  while (const dirent* entry = readdir(folder))
    if (entry->d_name[0] != '.' && wanted(*entry)) names.emplace_back(entry->d_name);
  closedir(folder);
  return names;
}

// 0777 keeps the permission bits and drops the file type. A failed stat leaves info zeroed, so a
// missing file gives 0, which matches neither mode expected below.
mode_t mode_of(const std::string& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return info.st_mode & 0777;
}

}  // namespace

TEST(Files, ListingsKeepTheFileSystemsOrderAndSplitFoldersFromFiles) {
  TempFolder temp;
  // Enough names that a sorted listing and readdir's order differ on any common file system.
  for (int i = 0; i < 40; ++i) {
    // 7 and 11 share no factor with 40, so each number from 0 to 39 comes up once but out of
    // order: the files start 0, 7, 14, and i = 6 gives 42 % 40 = 2.
    touch(temp.file("faixa" + std::to_string(i * 7 % 40) + ".ogg"));
    files::create_directories(temp.file("licao" + std::to_string(i * 11 % 40)));
  }
  symlink((temp.file("licao1")).c_str(), (temp.file("link-to-folder")).c_str());
  // A link to nothing is neither a folder nor a file, so it must be missing from both lists.
  symlink((temp.file("missing")).c_str(), (temp.file("dangling")).c_str());

  auto folders = files::list_directories(temp.path());
  auto plain_files = files::list_files(temp.path());
  ASSERT_TRUE(folders && plain_files);

  // readdir reports a link as DT_LNK whatever it points to, so the link to a folder is let in by
  // name. It makes 41 out of 40 real folders.
  EXPECT_EQ(*folders, readdir_names(temp.path(), [](const dirent& e) {
    return e.d_type == DT_DIR || std::string(e.d_name) == "link-to-folder";
  }));
  EXPECT_EQ(41u, folders->size());
  EXPECT_EQ(*plain_files, readdir_names(temp.path(), [](const dirent& e) { return e.d_type == DT_REG; }));
  EXPECT_EQ(40u, plain_files->size());
  EXPECT_FALSE(std::is_sorted(plain_files->begin(), plain_files->end())) << "the listing must not be sorted";
}

TEST(Files, ListingAMissingFolderOrAFileFails) {
  TempFolder temp;
  touch(temp.file("a.txt"));
  EXPECT_FALSE(files::list_files(temp.file("missing")));
  EXPECT_FALSE(files::list_directories(temp.file("a.txt")));
}

TEST(Files, ExistenceTestsTellFoldersFromFiles) {
  TempFolder temp;
  touch(temp.file("f"));
  EXPECT_TRUE(files::exists(temp.file("f")) && files::is_file(temp.file("f")) && !files::is_directory(temp.file("f")));
  EXPECT_TRUE(files::exists(temp.path()) && files::is_directory(temp.path()) && !files::is_file(temp.path()));
  EXPECT_FALSE(files::exists(temp.file("none")) || files::is_file(temp.file("none")) || files::is_directory(temp.file("none")));
}

TEST(Files, CreateDirectoriesMakesParentsAndFailsOverAFile) {
  TempFolder temp;
  EXPECT_TRUE(files::create_directories(temp.file("a/b/c")));
  EXPECT_TRUE(files::is_directory(temp.file("a/b/c")));
  // Asking again for a folder that exists succeeds. A file in the last place or along the way is a
  // failure.
  EXPECT_TRUE(files::create_directories(temp.file("a/b/c")));
  touch(temp.file("file"));
  EXPECT_FALSE(files::create_directories(temp.file("file")));
  EXPECT_FALSE(files::create_directories(temp.file("file/below")));
}

TEST(Files, RemoveAllDeletesATreeButNotWhatALinkPointsTo) {
  TempFolder temp;
  files::create_directories(temp.file("book/licao1/deep"));
  touch(temp.file("book/licao1/deep/faixa.ogg"));
  files::create_directories(temp.file("kept"));
  touch(temp.file("kept/precious"));
  // The link sits inside the tree to be removed and its target outside it, so following the link
  // would delete kept/precious.
  symlink((temp.file("kept")).c_str(), (temp.file("book/link")).c_str());

  EXPECT_TRUE(files::remove_all(temp.file("book")));
  EXPECT_FALSE(files::exists(temp.file("book")));
  EXPECT_TRUE(files::is_file(temp.file("kept/precious")));
  EXPECT_TRUE(files::remove_all(temp.file("book"))) << "nothing there is not a failure";
}

TEST(Files, RemoveFileRemovesFilesOnly) {
  TempFolder temp;
  touch(temp.file("f"));
  files::create_directories(temp.file("d"));
  EXPECT_TRUE(files::remove_file(temp.file("f")));
  EXPECT_FALSE(files::exists(temp.file("f")));
  // Unlike remove_all, removing a file that is already gone is a failure.
  EXPECT_FALSE(files::remove_file(temp.file("f")));
  EXPECT_FALSE(files::remove_file(temp.file("d")));
  EXPECT_TRUE(files::is_directory(temp.file("d")));
}

TEST(Files, WriteAndReadWholeFilesWithAnyBytes) {
  TempFolder temp;
  // The length is given because a plain C string would end at the zero byte: 4 + 1 + 1 + 1 + 4 =
  // 11 bytes.
  const std::string text("capa\0\xff\n fim", 11);
  ASSERT_TRUE(files::write_file(temp.file("t"), text));
  EXPECT_EQ(text, files::read_text(temp.file("t")));
  EXPECT_EQ(11u, files::file_size(temp.file("t")));

  const std::vector<std::uint8_t> bytes{0, 1, 2, 255};
  ASSERT_TRUE(files::write_file(temp.file("b"), bytes));
  EXPECT_EQ(bytes, files::read_bytes(temp.file("b")));

  ASSERT_TRUE(files::write_file(temp.file("empty"), std::string()));
  // An empty file reads as an empty text, which is not the same as the failed read of a missing
  // file below.
  EXPECT_EQ("", files::read_text(temp.file("empty")));
  EXPECT_EQ(0u, files::file_size(temp.file("empty")));

  EXPECT_FALSE(files::read_text(temp.file("missing")));
  EXPECT_FALSE(files::read_bytes(temp.path()));
  EXPECT_FALSE(files::file_size(temp.path()));
  EXPECT_FALSE(files::write_file(temp.file("no/such/folder/f"), text));
}

TEST(Files, WriteReplacesByRenameAndLeavesNoTemporaryFiles) {
  TempFolder temp;
  ASSERT_TRUE(files::write_file(temp.file("record"), std::string("old")));
  // A reader holding the old file keeps seeing the old content: the new one is a new inode.
  int reader = open((temp.file("record")).c_str(), O_RDONLY);
  ASSERT_TRUE(files::write_file(temp.file("record"), std::string("new content")));
  // Zero filled, so the three bytes read below end as a C string.
  char buffer[16] = {};
  ASSERT_EQ(3, read(reader, buffer, sizeof buffer));
  close(reader);
  EXPECT_EQ("old", std::string(buffer));
  EXPECT_EQ("new content", files::read_text(temp.file("record")));
  EXPECT_EQ(std::vector<std::string>{"record"}, files::list_files(temp.path()));
}

TEST(Files, WriteCanKeepAFileToItsOwner) {
  TempFolder temp;
  // With mask 022 a usual 0666 file becomes 0644. The private file must have 0600 under the same
  // mask, so the mask alone can't explain it.
  const mode_t old_mask = umask(022);
  ASSERT_TRUE(files::write_file(temp.file("private"), std::string("s"), files::Access::OwnerOnly));
  ASSERT_TRUE(files::write_file(temp.file("shared"), std::string("s")));
  umask(old_mask);
  EXPECT_EQ(0600u, mode_of(temp.file("private")));
  EXPECT_EQ(0644u, mode_of(temp.file("shared")));
}
