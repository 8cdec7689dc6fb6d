/*
 * Obtains free loopback ports from the system, and uses a closed one to make a world's requests
 * fail at the connection.
 */
#include "world/loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "world/test_world.h"

namespace test_support {

int bound_loopback_socket(int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket");
  // sin_port stays 0, which asks bind() for a free port; getsockname() then writes the chosen
  // number back into the same structure, in network byte order.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    ::close(fd);
    throw std::runtime_error("bind");
  }
  port = ntohs(a.sin_port);
  return fd;
}

int closed_loopback_port() {
  int port = 0;
  ::close(bound_loopback_socket(port));
  return port;
}

void without_network(TestWorld& world) {
  int port = closed_loopback_port();
  world.ajustes().production_server.port = port;
  world.ajustes().probe_address = "https://127.0.0.1:" + std::to_string(port) + "/probe";
}

}  // namespace test_support
