#pragma once
// Loopback ports for tests that need a server to be missing or silent.

namespace test_support {

class TestWorld;

// A TCP socket bound to a free loopback port (its number in `port`), not yet listening; throws
// when it cannot be made. The caller closes it.
int bound_loopback_socket(int& port);

// A loopback port with nothing listening on it: every connection to it is refused.
int closed_loopback_port();

// Points the world's school server and reachability probe at a closed loopback port, so every
// request fails as a transfer: a device without a network. Call it before loading.
void without_network(TestWorld& world);

}  // namespace test_support
