#pragma once
// A temporary assets folder with the project's templates and launch screen, a small host design
// in place of "SD" (the start-up controller and its low-memory panel alone) and bare screens for
// every other scene, so start-up and routing are driven without the other screens' own work.

#include <string>

#include "world/loopback.h"
#include "world/test_world.h"

namespace core_test {

class HostAssets {
 public:
  HostAssets();
  const std::string& dir() const { return dir_; }
  test_support::TestWorld::Config config() const;

 private:
  test_support::TempFolder temp_;
  std::string dir_;
};

// A loopback listener that takes connections and never answers, until closed.
class SilentServer {
 public:
  SilentServer();
  ~SilentServer();
  int port() const { return port_; }
  void close();

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace core_test
