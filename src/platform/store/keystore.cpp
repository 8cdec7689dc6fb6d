// libsecret backend of the keystore. libsecret's calls block on D-Bus (25 s by default, or a
// prompt that never comes), so each runs on a thread of its own with a GCancellable that the
// caller fires at the deadline. libsecret (and GIO with it) is opened at run time on that thread,
// so that neither is loaded on the start path; without it there is no keystore (NoAnswer).

#include "platform/store/keystore.h"

#include <dlfcn.h>
#include <libsecret/secret.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/host/log.h"

namespace platform::store::keystore {
namespace {

// The calls this backend makes, from libsecret and the GLib it brings.
struct Secret {
  decltype(&::secret_password_lookup_sync) lookup = nullptr;
  decltype(&::secret_password_store_sync) store = nullptr;
  decltype(&::secret_password_free) free_password = nullptr;
  decltype(&::g_cancellable_new) cancellable_new = nullptr;
  decltype(&::g_cancellable_cancel) cancel = nullptr;
  decltype(&::g_object_unref) unref = nullptr;
  decltype(&::g_error_free) error_free = nullptr;
};

const Secret* open_secret() {
  static const Secret* opened = [] () -> const Secret* {
    void* library = dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      log::info("CREDENTIALS ::: libsecret is not installed: no keystore");
      return nullptr;
    }
    static Secret s;
    s.lookup = reinterpret_cast<decltype(s.lookup)>(dlsym(library, "secret_password_lookup_sync"));
    s.store = reinterpret_cast<decltype(s.store)>(dlsym(library, "secret_password_store_sync"));
    s.free_password = reinterpret_cast<decltype(s.free_password)>(dlsym(library, "secret_password_free"));
    s.cancellable_new = reinterpret_cast<decltype(s.cancellable_new)>(dlsym(library, "g_cancellable_new"));
    s.cancel = reinterpret_cast<decltype(s.cancel)>(dlsym(library, "g_cancellable_cancel"));
    s.unref = reinterpret_cast<decltype(s.unref)>(dlsym(library, "g_object_unref"));
    s.error_free = reinterpret_cast<decltype(s.error_free)>(dlsym(library, "g_error_free"));
    const bool complete = s.lookup && s.store && s.free_password && s.cancellable_new && s.cancel && s.unref &&
                          s.error_free;
    return complete ? &s : nullptr;
  }();
  return opened;
}

const SecretSchema kSchema = {
    "org.estante.CredentialKey",
    SECRET_SCHEMA_NONE,
    {{"folder", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
    0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

// What a call leaves for its caller; shared, since a call past its deadline outlives the wait.
template <typename Result>
struct Shared {
  std::mutex mutex;
  std::condition_variable done;
  std::optional<Result> result;
  bool finished = false;  // the thread's work is over; it ends without touching this again
  const Secret& secret;
  GCancellable* cancellable;
  explicit Shared(const Secret& s) : secret(s), cancellable(s.cancellable_new()) {}
  ~Shared() { secret.unref(cancellable); }
};

// Grace after the cancel for a call to see it and end; past it, the call is left behind.
constexpr std::chrono::milliseconds kCancelGrace{200};
// How long stop() waits for the calls left behind, all together, before the process goes on.
constexpr std::chrono::seconds kStopWait{2};

// The calls left behind at their deadline. Each is joined by the next call or by stop(); one that
// never ends stays here, its thread and state reachable, and the process ends with it blocked.
// Never destroyed, since a joinable thread may remain in it at exit.
class Stragglers {
 public:
  // False once stop() ran: no call starts after it.
  bool open() {
    std::lock_guard lock(mutex_);
    return !stopped_;
  }

  void leave(std::thread thread, std::function<bool()> finished) {
    std::lock_guard lock(mutex_);
    calls_.push_back({std::move(thread), std::move(finished)});
  }

  // Joins those that have ended.
  void collect() {
    std::unique_lock lock(mutex_);
    join(take_finished(), lock);
  }

  void stop() {
    std::unique_lock lock(mutex_);
    stopped_ = true;
    const auto until = std::chrono::steady_clock::now() + kStopWait;
    for (;;) {
      const unsigned long long seen = ended_count_;
      join(take_finished(), lock);
      if (calls_.empty()) return;
      if (!ended_.wait_until(lock, until, [&] { return ended_count_ != seen; })) return;
    }
  }

  // Told by every call's thread once its work is over.
  void ended() {
    {
      std::lock_guard lock(mutex_);
      ++ended_count_;
    }
    ended_.notify_all();
  }

 private:
  struct Call {
    std::thread thread;
    std::function<bool()> finished;
  };

  std::vector<std::thread> take_finished() {
    std::vector<std::thread> finished;
    for (auto it = calls_.begin(); it != calls_.end();) {
      if (it->finished()) {
        finished.push_back(std::move(it->thread));
        it = calls_.erase(it);
      } else {
        ++it;
      }
    }
    return finished;
  }

  // Outside the lock: a thread that has finished its work may still be telling ended().
  static void join(std::vector<std::thread> threads, std::unique_lock<std::mutex>& lock) {
    lock.unlock();
    for (std::thread& t : threads) t.join();
    lock.lock();
  }

  std::mutex mutex_;
  std::condition_variable ended_;
  std::vector<Call> calls_;
  unsigned long long ended_count_ = 0;
  bool stopped_ = false;
};

Stragglers& stragglers() {
  union Kept {
    Stragglers value;
    Kept() : value() {}
    ~Kept() {}
  };
  static Kept kept;
  return kept.value;
}

template <typename Result, typename Call>
std::optional<Result> run_until(Deadline deadline, Call call) {
  const Secret* secret = open_secret();
  if (!secret) return std::nullopt;
  Stragglers& behind = stragglers();
  behind.collect();
  if (!behind.open()) return std::nullopt;
  auto shared = std::make_shared<Shared<Result>>(*secret);
  std::thread worker([shared, call, &behind] {
    Result result = call(shared->secret, shared->cancellable);
    {
      std::lock_guard lock(shared->mutex);
      shared->result = std::move(result);
      shared->finished = true;
      shared->done.notify_all();
    }
    behind.ended();
  });
  std::unique_lock lock(shared->mutex);
  if (!shared->done.wait_until(lock, deadline, [&] { return shared->finished; })) {
    secret->cancel(shared->cancellable);
    shared->done.wait_for(lock, kCancelGrace, [&] { return shared->finished; });
  }
  const bool finished = shared->finished;
  std::optional<Result> result = std::move(shared->result);
  lock.unlock();
  if (finished) {
    worker.join();
  } else {
    behind.leave(std::move(worker), [shared] {
      std::lock_guard inner(shared->mutex);
      return shared->finished;
    });
  }
  return result;
}

}  // namespace

void stop() { stragglers().stop(); }

Lookup find(const std::string& folder, Deadline deadline) {
  std::optional<Lookup> lookup = run_until<Lookup>(deadline, [folder](const Secret& s, GCancellable* cancellable) {
    GError* error = nullptr;
    gchar* value = s.lookup(&kSchema, cancellable, &error, "folder", folder.c_str(), nullptr);
    Lookup found;
    if (error != nullptr) {
      s.error_free(error);
    } else if (value == nullptr) {
      found.answer = Answer::Missing;
    } else {
      found.answer = Answer::Found;
      found.value = value;
    }
    if (value != nullptr) s.free_password(value);
    return found;
  });
  return lookup.value_or(Lookup{});
}

bool store(const std::string& folder, const std::string& value, Deadline deadline) {
  const std::optional<bool> stored = run_until<bool>(deadline, [folder, value](const Secret& s, GCancellable* cancellable) {
    GError* error = nullptr;
    const gboolean ok = s.store(&kSchema, SECRET_COLLECTION_DEFAULT, "estante credential key", value.c_str(),
                                cancellable, &error, "folder", folder.c_str(), nullptr);
    if (error != nullptr) s.error_free(error);
    return ok == TRUE;
  });
  return stored.value_or(false);
}

}  // namespace platform::store::keystore
