#include "unit/net/test_server.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace net_test {
namespace {

void run(const std::string& command) {
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
    throw std::runtime_error("command failed: " + command);
}

}  // namespace

TestCertificates make_test_certificates(const std::string& folder) {
  const TestCertificates files{folder + "/ca.pem", folder + "/server.pem", folder + "/server.key"};
  const std::string ca_key = folder + "/ca.key";
  const std::string request = folder + "/server.csr";
  const std::string extensions = folder + "/server.ext";
  const std::string ec_key = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
  std::ofstream(extensions) << "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                               "basicConstraints=CA:FALSE\n"
                               "keyUsage=digitalSignature,keyEncipherment\n"
                               "extendedKeyUsage=serverAuth\n";
  run("openssl req -x509 " + ec_key + " -keyout " + ca_key + " -out " + files.ca_file +
      " -days 2 -subj /CN=estante-test-ca -addext basicConstraints=critical,CA:TRUE"
      " -addext keyUsage=critical,keyCertSign,cRLSign");
  run("openssl req " + ec_key + " -keyout " + files.key_file + " -out " + request + " -subj /CN=127.0.0.1");
  run("openssl x509 -req -in " + request + " -CA " + files.ca_file + " -CAkey " + ca_key +
      " -CAcreateserial -days 2 -extfile " + extensions + " -out " + files.certificate_file);
  return files;
}

TestServer::TestServer(const TestCertificates& certificates)
    : server_(std::make_unique<httplib::SSLServer>(certificates.certificate_file.c_str(),
                                                   certificates.key_file.c_str())),
      tls_(true) {
  if (!server_->is_valid()) throw std::runtime_error("TLS server rejected the test certificate");
}

TestServer::TestServer() : server_(std::make_unique<httplib::Server>()) {}

TestServer::~TestServer() {
  stopping_ = true;
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

void TestServer::start() {
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  for (int i = 0; i < 5000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string TestServer::url(const std::string& path) const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

int closed_port() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

}  // namespace net_test
