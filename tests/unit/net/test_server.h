#pragma once
// Loopback servers for the HTTP client's tests and benchmark: a throw-away folder, a test
// certificate authority with a server certificate for 127.0.0.1 and localhost, and an httplib
// server (TLS or plain) on a free port, run on its own thread and stopped on destruction.

#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace net_test {


struct TestCertificates {
  std::string ca_file;
  std::string certificate_file;
  std::string key_file;
};

// Made with the openssl command line into folder; throws when openssl fails.
TestCertificates make_test_certificates(const std::string& folder);

class TestServer {
 public:
  // A TLS server with these certificates.
  explicit TestServer(const TestCertificates& certificates);
  // A plain HTTP server.
  TestServer();
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  // Register handlers here before start().
  httplib::Server& routes() { return *server_; }
  void start();

  int port() const { return port_; }
  // "https://127.0.0.1:PORT" + path (http:// for a plain server).
  std::string url(const std::string& path) const;
  // Becomes true when the server is stopping, so endless handlers can end.
  bool stopping() const { return stopping_; }

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::atomic<bool> stopping_ = false;
  bool tls_ = false;
  int port_ = 0;
};

// A loopback port on which nothing listens.
int closed_port();

}  // namespace net_test
