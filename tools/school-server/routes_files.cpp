// The production server's content files (caminhos.txt, modulov.txt, covers, book archives) and
// the video download server's files. Files are served with their length and byte ranges.

#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include "school-server/hostile_archive.h"
#include "school-server/routes.h"

namespace school_server {
namespace fs = std::filesystem;
namespace {

const std::string kText = "text/plain; charset=utf-8";
constexpr const char* kVideoPrefix = "/restrita/orlan/pedagogico/conteudo_digital_orlan/mp4_zip/";

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string content_type_of(const fs::path& path) {
  std::string extension = path.extension().string();
  if (extension == ".mp4") return "video/mp4";
  if (extension == ".zip") return "application/zip";
  if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
  return "application/octet-stream";
}

// What identifies this version of a file, for a client that resumes a transfer with If-Range.
struct Validators {
  std::string etag;
  std::string last_modified;
};

std::optional<Validators> validators_of(const fs::path& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return std::nullopt;
  char etag[64];
  std::snprintf(etag, sizeof etag, "\"%llx-%llx%09lx\"", static_cast<unsigned long long>(info.st_size),
                static_cast<unsigned long long>(info.st_mtim.tv_sec), static_cast<long>(info.st_mtim.tv_nsec));
  char date[64];
  struct tm utc {};
  gmtime_r(&info.st_mtim.tv_sec, &utc);
  std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S GMT", &utc);
  return Validators{etag, date};
}

// A range asked "if the file is still this one" that names another version gets the whole new
// file (200). The server library answers the request's ranges, so they go.
void honour_if_range(const httplib::Request& request, const Validators& validators) {
  if (request.ranges.empty() || !request.has_header("If-Range")) return;
  const std::string asked = request.get_header_value("If-Range");
  if (asked == validators.etag || asked == validators.last_modified) return;
  // The library owns the request as a mutable object and reads its ranges after this handler.
  const_cast<httplib::Request&>(request).ranges.clear();
}

void send_file(Context& context, const Turn& turn, const httplib::Request& request, httplib::Response& response,
               const std::optional<fs::path>& path) {
  auto body = path ? Body::file(*path) : std::nullopt;
  auto validators = path ? validators_of(*path) : std::nullopt;
  if (!body || !validators) return send_text(response, 404, "arquivo não encontrado");
  response.set_header("Accept-Ranges", "bytes");
  response.set_header("ETag", validators->etag);
  response.set_header("Last-Modified", validators->last_modified);
  honour_if_range(request, *validators);
  // A HEAD keeps the length a chunked GET leaves out, as many servers and proxies do, unless the
  // fault takes it from HEADs too. Chunked, the whole file comes, as from a server that ignores
  // ranges.
  const bool chunked = has_fault(turn, FaultKind::Chunked) && (request.method != "HEAD" || turn.fault->arg == 1);
  if (chunked) const_cast<httplib::Request&>(request).ranges.clear();
  send(context, turn, response, std::move(*body), content_type_of(*path), chunked);
}

void send_text_file(Context& context, Route route, httplib::Response& response,
                    const std::string& name, const std::string& video_base) {
  Turn turn = begin_turn(context, route, response);
  if (turn.answered) return;
  auto text = context.content.read_text(name);
  if (!text) return send_text(response, 404, "arquivo não encontrado");
  if (!video_base.empty()) *text = replace_all(std::move(*text), "{video}", video_base);
  send(context, turn, response, Body::text(std::move(*text)), kText);
}

std::optional<fs::path> swapped(Context& context, const Turn& turn, const std::string& top) {
  return hostile_archive(context.archives.folder() / "hostile", turn.fault->swap, top);
}

void answer_archive(Context& context, const std::string& id_text, const httplib::Request& request,
                    httplib::Response& response) {
  Turn turn = begin_turn(context, Route::Archive, response);
  if (turn.answered) return;
  auto id = book_id(id_text);
  if (!id) return send_text(response, 404, "arquivo não encontrado");
  std::string top = "modulo" + id_text;
  if (has_fault(turn, FaultKind::Swap))
    return send_file(context, turn, request, response, swapped(context, turn, top));
  auto archive = context.archives.archive(
      top + ".zip", {{context.content.lessons(*id), top}, {context.content.exams(*id), top + "p"}});
  send_file(context, turn, request, response, archive);
}

// The path below the video prefix as a path below the folder, or nothing when a segment could
// leave it. Empty segments are dropped: a catalogue module without a title gives "//".
std::optional<fs::path> below(const fs::path& folder, const std::string& relative) {
  fs::path path = folder;
  size_t start = 0;
  while (start <= relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    std::string segment = relative.substr(start, end - start);
    if (segment == "." || segment == ".." || segment.find('\\') != std::string::npos ||
        segment.find('\0') != std::string::npos)
      return std::nullopt;
    if (!segment.empty()) path /= segment;
    start = end + 1;
  }
  if (path == folder) return std::nullopt;
  return path;
}

// The id of "modulov<ID>.zip".
std::optional<int> video_archive_id(const std::string& name) {
  const std::string prefix = "modulov", suffix = ".zip";
  if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return std::nullopt;
  return book_id(name.substr(prefix.size(), name.size() - prefix.size() - suffix.size()));
}

void answer_video(Context& context, const std::string& relative, const httplib::Request& request,
                  httplib::Response& response) {
  Turn turn = begin_turn(context, Route::Video, response);
  if (turn.answered) return;
  auto path = below(context.content.video_files(), relative);
  if (!path) return send_text(response, 404, "arquivo não encontrado");
  std::string name = path->filename().string();
  if (has_fault(turn, FaultKind::Swap))
    return send_file(context, turn, request, response, swapped(context, turn, path->stem().string()));
  if (fs::is_regular_file(*path)) return send_file(context, turn, request, response, *path);
  // A book's video archive, built from its folder like the audio archives.
  if (auto id = video_archive_id(name);
      id && path->parent_path() == context.content.video_files()) {
    std::string top = "modulov" + std::to_string(*id);
    return send_file(context, turn, request, response,
                     context.archives.archive(name, {{context.content.video_book(*id), top}}));
  }
  send_text(response, 404, "arquivo não encontrado");
}

}  // namespace

void add_content_routes(httplib::Server& server, Context& context) {
  server.Get("/zelvoorlannew/player/caminhos.txt",
             [&context](const httplib::Request&, httplib::Response& response) {
               send_text_file(context, Route::Caminhos, response, "caminhos.txt", "");
             });
  server.Get("/zelvoorlannew/videos/modulov.txt",
             [&context](const httplib::Request&, httplib::Response& response) {
               send_text_file(context, Route::Modulov, response, "modulov.txt", context.video_base);
             });
  server.Get(R"(/zelvoorlannew/images/capa([0-9]+)\.jpg)",
             [&context](const httplib::Request& request, httplib::Response& response) {
               Turn turn = begin_turn(context, Route::Cover, response);
               if (turn.answered) return;
               auto id = book_id(request.matches[1].str());
               if (!id) return send_text(response, 404, "arquivo não encontrado");
               send_file(context, turn, request, response, context.content.cover(*id));
             });
  server.Get(R"(/zelvoorlannew/sounds/AudiosPlayer/modulo([0-9]+)\.zip)",
             [&context](const httplib::Request& request, httplib::Response& response) {
               answer_archive(context, request.matches[1].str(), request, response);
             });
}

void add_video_routes(httplib::Server& server, Context& context) {
  server.Get(std::string(kVideoPrefix) + "(.+)",
             [&context](const httplib::Request& request, httplib::Response& response) {
               answer_video(context, request.matches[1].str(), request, response);
             });
}

}  // namespace school_server
