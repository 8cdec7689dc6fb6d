/*
 * Runs two listeners over one shared Context: HTTPS for the web service and content files, plain
 * HTTP for the video files. start() checks the settings, builds the context and both servers,
 * registers the routes, then hands over to listen(), which binds both ports before it starts a
 * thread for each. Handlers keep references into State, so stop() joins both threads before State
 * goes away; the destructor calls it.
 */
#include "school-server/server.h"

#include <httplib.h>

#include <cctype>
#include <fstream>
#include <thread>

#include "platform/host/log.h"
#include "school-server/certificate.h"
#include "school-server/routes.h"

namespace school_server {
namespace fs = std::filesystem;

// Member order matters, since destruction runs from the bottom up: the servers, whose handlers
// refer to the context, go before it, and the context goes before the faults and traffic it refers
// to. The threads must be joined by then, because destroying a joinable std::thread ends the
// program. The ports stay -1 until bound.
struct SchoolServer::State {
  ServerOptions options;
  FaultTable faults;
  Traffic traffic;
  std::unique_ptr<Context> context;
  std::unique_ptr<httplib::SSLServer> https;
  std::unique_ptr<httplib::Server> http;
  std::thread https_thread;
  std::thread http_thread;
  int https_port = -1;
  int http_port = -1;
};

namespace {

// Always returns false, so a caller can set the message and leave in one statement. A null error
// pointer drops the message.
bool fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

bool is_select_key(const std::string& key) {
  if (key.size() != 50) return false;
  // The unsigned type matters: std::isalnum is undefined for negative values, which a plain char
  // above 127 can be.
  for (unsigned char c : key)
    if (!std::isalnum(c)) return false;
  return true;
}

// A missing file gives an empty string, which is_select_key() then refuses. Trimming the end also
// drops the carriage return of a file with Windows line ends.
std::string first_line(const fs::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return line;
}

std::string url_host(const std::string& bind) {
  std::string host = (bind == "0.0.0.0" || bind.empty()) ? "127.0.0.1"
                     : bind == "::"                      ? "::1"
                                                         : bind;
  return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

// Request lines carry the path only: the query strings hold passwords and the select key.
void set_up(httplib::Server& server, const std::string& scheme, bool quiet, Traffic& traffic) {
  // Headers and body leave in separate writes; without this each small answer waits for the
  // client's delayed acknowledgement (about 40 ms).
  server.set_tcp_nodelay(true);
  server.set_pre_routing_handler([&traffic](const httplib::Request&, httplib::Response&) {
    traffic.request_received();
    // Unhandled lets the request go on to its route.
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // The logger runs once the answer is written.
  server.set_logger([scheme, quiet, &traffic](const httplib::Request& request, const httplib::Response& response) {
    if (!quiet)
      platform::log::info("REQUEST ::: " + scheme + " " + request.method + " " + request.path + " " +
                          std::to_string(response.status));
    traffic.request_done();
  });
  server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
    // Fills in only answers that have no body yet, such as the 404 of an unmatched path, which
    // becomes "erro 404". Texts already set by a handler stay as they are.
    if (response.body.empty() && response.content_length_ == 0)
      send_text(response, response.status, "erro " + std::to_string(response.status));
  });
  server.set_exception_handler(
      [](const httplib::Request& request, httplib::Response& response, std::exception_ptr error) {
        std::string what = "unknown";
        try {
          // Rethrowing is the only way to read an exception_ptr. Anything not derived from
          // std::exception is logged as "unknown", and the client sees only the general text.
          if (error) std::rethrow_exception(error);
        } catch (const std::exception& e) {
          what = e.what();
        } catch (...) {
        }
        platform::log::error("REQUEST FAILED ::: " + request.path + ": " + what);
        send_text(response, 500, "erro interno");
      });
}

// Returns the port really bound, or -1 on failure. With port 0 the system chooses, so the caller
// must use the result and not the option.
int bind_port(httplib::Server& server, const std::string& host, int port) {
  if (port == 0) return server.bind_to_any_port(host);
  return server.bind_to_port(host, port) ? port : -1;
}

void wait_until_running(const httplib::Server& server) {
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

SchoolServer::SchoolServer(ServerOptions options) : state_(std::make_unique<State>()) {
  state_->options = std::move(options);
}

SchoolServer::~SchoolServer() { stop(); }

namespace {

std::optional<std::string> select_key(const ServerOptions& o, const ContentFolder& content,
                                      std::string* error) {
  // A key from the options wins over the file, and both must pass the same check.
  std::string key = o.select_key.empty() ? first_line(content.select_key_file()) : o.select_key;
  if (is_select_key(key)) return key;
  fail(error,
       "the select access key must be 50 letters and digits: give --select-key or write "
       "it to " +
           content.select_key_file().string());
  return std::nullopt;
}

// The certificate and key files: the given ones, or the content folder's, made when missing.
bool certificate_paths(const ServerOptions& o, const ContentFolder& content, fs::path& certificate,
                       fs::path& key, std::string* error) {
  certificate = o.certificate;
  key = o.key;
  // True when exactly one of the two is given. A lone certificate is refused, not paired with the
  // content folder's key.
  if (certificate.empty() != key.empty())
    return fail(error, "give both --cert and --key, or neither");
  if (!certificate.empty()) return true;
  if (!make_certificate(content.tls(), error)) return false;
  auto files = certificate_files(content.tls());
  certificate = files.certificate;
  key = files.key;
  return true;
}

// The probe goes on both servers, so either port can be tested for reach. Control routes are added
// only when the option asks for them.
void add_routes(httplib::Server& https, httplib::Server& http, Context& context, bool control) {
  add_web_routes(https, context);
  add_content_routes(https, context);
  add_probe_route(https, context);
  add_video_routes(http, context);
  add_probe_route(http, context);
  if (control) {
    add_control_routes(https, context);
    add_control_routes(http, context);
  }
}

}  // namespace

bool SchoolServer::start(std::string* error) {
  State& s = *state_;
  const ServerOptions& o = s.options;
  if (!fs::is_directory(o.content))
    return fail(error, "no content folder at " + o.content.string());
  ContentFolder content(o.content);
  auto key = select_key(o, content, error);
  fs::path certificate, private_key;
  // Both checks come before any server exists, so a bad key or certificate setting binds no port.
  if (!key || !certificate_paths(o, content, certificate, private_key, error)) return false;

  s.context = std::make_unique<Context>(content, s.faults, s.traffic, *key);
  // Faults from the command line are in the table before the first request can arrive.
  for (const auto& fault : o.faults) s.faults.set(fault);
  s.https = std::make_unique<httplib::SSLServer>(certificate.c_str(), private_key.c_str());
  // The constructor reports no error itself; a certificate or key that failed to load shows only
  // here.
  if (!s.https->is_valid())
    return fail(error, "cannot load the certificate " + certificate.string());
  s.http = std::make_unique<httplib::Server>();
  set_up(*s.https, "https", o.quiet, s.traffic);
  set_up(*s.http, "http", o.quiet, s.traffic);
  add_routes(*s.https, *s.http, *s.context, o.control);
  return listen(error);
}

// Binding comes before the threads, so a port in use is reported to the caller and no thread is
// left running. start() must have built the context and both servers.
bool SchoolServer::listen(std::string* error) {
  State& s = *state_;
  const ServerOptions& o = s.options;
  s.https_port = bind_port(*s.https, o.bind, o.https_port);
  if (s.https_port < 0)
    return fail(error, "cannot listen on " + o.bind + ":" + std::to_string(o.https_port));
  s.http_port = bind_port(*s.http, o.bind, o.http_port);
  if (s.http_port < 0)
    return fail(error, "cannot listen on " + o.bind + ":" + std::to_string(o.http_port));
  // Needs the bound HTTP port, which differs from the option when that is 0. It is written before
  // the threads start because handlers read it without a lock.
  s.context->video_base = video_base();

  s.https_thread = std::thread([&s] { s.https->listen_after_bind(); });
  s.http_thread = std::thread([&s] { s.http->listen_after_bind(); });
  // Until both loops run, stop() could not reach them.
  wait_until_running(*s.https);
  wait_until_running(*s.http);
  return true;
}

// Faults stop first: a handler waiting in a delay fault then returns, where the join would
// otherwise last as long as the delay. The null and joinable checks let this run after a start()
// that failed halfway, and a second time from the destructor.
void SchoolServer::stop() {
  State& s = *state_;
  s.faults.stop();
  if (s.https) s.https->stop();
  if (s.http) s.http->stop();
  if (s.https_thread.joinable()) s.https_thread.join();
  if (s.http_thread.joinable()) s.http_thread.join();
}

int SchoolServer::https_port() const { return state_->https_port; }
int SchoolServer::http_port() const { return state_->http_port; }

std::string SchoolServer::video_base() const {
  return "http://" + url_host(state_->options.bind) + ":" + std::to_string(state_->http_port);
}

std::string SchoolServer::listening_line() const {
  return "school-server: listening https://" + url_host(state_->options.bind) + ":" +
         std::to_string(state_->https_port) + " " + video_base();
}

FaultTable& SchoolServer::faults() { return state_->faults; }
Traffic& SchoolServer::traffic() { return state_->traffic; }

}  // namespace school_server
