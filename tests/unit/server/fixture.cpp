/*
 * Builds the content folder that the server tests run against and keeps one server going over it
 * for a whole suite. The suite's setup writes the folder, then starts the server on free ports;
 * tests then ask for addresses, which are put together from the ports in use. Faults go straight
 * into the running server's table. Folder and server are static and shared, so what one test
 * changes on disk is seen by the tests after it.
 */
#include "unit/server/fixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "school-server/passwords.h"

namespace server_test {

std::unique_ptr<TempFolder> ServerSuite::folder_;
std::unique_ptr<school_server::SchoolServer> ServerSuite::server_;

// A simple generator whose top byte becomes each output byte. Unsigned arithmetic wraps, so equal
// arguments give equal bytes, and a longer size extends the shorter sequence.
std::string pattern(size_t size, int seed) {
  std::string bytes(size, '\0');
  unsigned value = static_cast<unsigned>(seed) * 2654435761u + 1;
  for (auto& byte : bytes) {
    value = value * 1103515245u + 12345u;
    byte = static_cast<char>(value >> 24);
  }
  return bytes;
}

// A file that cannot be opened reads as an empty string, so a comparison with it can hide a wrong
// path.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  // The temporary stream is closed at the end of the statement, so the bytes are on disk before
  // the caller goes on.
  std::ofstream(path, std::ios::binary) << bytes;
}

void write_tiny_content(const fs::path& dir) {
  using school_server::hash_password;
  using school_server::HashCost;
  write_file(dir / "select-key.txt", std::string(Tiny::kSelectKey) + "\n");
  // Id 3 is missing, book 4 has audio version 0 and one line is no record, so the version page
  // reads 0,3,2,0,0,1 and the book list leaves out book 4.
  write_file(dir / "books.txt",
             "# id|name|...|audio version\n"
             "1|Inglês 1|1|Inglês|Básico|1|S|ING01|3\n"
             "2|Inglês 2|2|Inglês|Básico|1|S|ING02|2\n"
             "a line that is not a record\n"
             "4|Oculto|4|Inglês|Básico|0|S|ING04|0\n"
             "5|Mutável|5|Inglês|Básico|0|S|ING05|1\n");
  // Each line holds name, password hash and payload, separated by tabs. The payload of quebrado
  // contains "<", which would end the value early in the login page, so that login must be
  // refused. The minimal cost keeps hashing quick.
  write_file(dir / "users.txt", "coordenador\t" + hash_password("demo-coord", HashCost::Minimal) +
                                    "\t" + Tiny::kCoordinatorPayload + "\n" + "Ana Paula\t" +
                                    hash_password(Tiny::kAnaPassword, HashCost::Minimal) + "\t" +
                                    Tiny::kAnaPayload + "\n" + "quebrado\t" +
                                    hash_password("x", HashCost::Minimal) +
                                    "\t103*O*<b>quebrado</b>*Escola*1*q@e\n");
  write_file(dir / "caminhos.txt", "/mnt/sdcard,/sdcard\n");
  // The server puts its own video address in place of {video}, as the port is not known when this
  // file is written.
  write_file(dir / "modulov.txt", std::string("{video}") + Tiny::kVideoPrefix + "modulov1.zip\n\n");
  write_file(dir / "covers/capa1.jpg", "\xFF\xD8\xFF\xE0" + pattern(600, 1) + "\xFF\xD9");
  fs::path audio = dir / "audio";
  // modulo1 and modulo1p end up in the same archive, the second holding the exams. modulo5 is the
  // book whose folders a test adds to.
  write_file(audio / "modulo1/Lição 1/Faixa 01.ogg", pattern(3000, 2));
  write_file(audio / "modulo1/Lição 1/Faixa 02.mp3", pattern(2000, 3));
  write_file(audio / "modulo1/Extra+/Faixa 01.ogg", pattern(500, 4));
  write_file(audio / "modulo1p/Prova 1/Faixa 01.ogg", pattern(700, 5));
  write_file(audio / "modulo2/Lição 1/Faixa 01.ogg", pattern(800, 6));
  write_file(audio / "modulo5/Lição 1/Faixa 01.ogg", pattern(300, 7));
  write_file(dir / "video/modulov1/Apresentação.mp4", pattern(1000, 8));
  write_file(dir / "mp4_zip/ingles1/Boas-vindas.mp4", pattern(4000, 9));
  write_file(dir / "mp4_zip/ingles1/Módulo 1/Aula 1.mp4", pattern(300000, 10));
}

void ServerSuite::SetUpTestSuite() {
  folder_ = std::make_unique<TempFolder>();
  write_tiny_content(folder_->path());
  school_server::ServerOptions options;
  options.content = folder_->path();
  options.https_port = 0;
  options.http_port = 0;
  options.control = true;
  options.quiet = true;
  server_ = std::make_unique<school_server::SchoolServer>(options);
  std::string error;
  // Dropping the server on failure makes SetUp's check fail in each test, with a message, instead
  // of letting the tests use one that does not run.
  if (!server_->start(&error)) {
    server_.reset();
    FAIL() << error;
  }
}

void ServerSuite::TearDownTestSuite() {
  // The server goes first because it still reads from the folder.
  server_.reset();
  folder_.reset();
}

school_server::SchoolServer& ServerSuite::server() { return *server_; }
fs::path ServerSuite::content() { return folder_->path(); }

std::string ServerSuite::https(const std::string& path) {
  return "https://127.0.0.1:" + std::to_string(server_->https_port()) + path;
}

std::string ServerSuite::http(const std::string& path) {
  return "http://127.0.0.1:" + std::to_string(server_->http_port()) + path;
}

FetchOptions ServerSuite::tls() {
  FetchOptions options;
  // write_tiny_content does not write this file; it is there once the server has started.
  options.ca_file = (content() / "tls/ca.pem").string();
  return options;
}

// The assertion leaves this function and not the test that called it, so after a bad description
// the test runs on without its fault.
void ServerSuite::set_fault(const std::string& spec) {
  std::string error;
  auto fault = school_server::parse_route_fault(spec, &error);
  ASSERT_TRUE(fault) << spec << ": " << error;
  server_->faults().set(*fault);
}

}  // namespace server_test
