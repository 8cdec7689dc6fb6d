// Preloaded into the player (LD_PRELOAD) by tests that need it to die at one exact point of a
// swap: renameat2 goes to the C library's own, and the process kills itself with SIGKILL right
// after the Nth exchange (RENAME_EXCHANGE) succeeds, N from ESTANTE_KILL_AFTER_EXCHANGE. Nothing
// of the player runs after that exchange, as when the power goes.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>

typedef int (*renameat2_fn)(int, const char*, int, const char*, unsigned int);

static atomic_int exchanges;

int renameat2(int old_dir, const char* old_path, int new_dir, const char* new_path, unsigned int flags) {
  static renameat2_fn real;
  if (!real) real = (renameat2_fn)dlsym(RTLD_NEXT, "renameat2");
  const int result = real(old_dir, old_path, new_dir, new_path, flags);
  const char* wanted = getenv("ESTANTE_KILL_AFTER_EXCHANGE");
  if (result == 0 && (flags & RENAME_EXCHANGE) && wanted && atomic_fetch_add(&exchanges, 1) + 1 == atoi(wanted)) {
    fprintf(stderr, "kill_at_exchange: SIGKILL after exchange %s of %s and %s\n", wanted, old_path, new_path);
    raise(SIGKILL);
  }
  return result;
}
