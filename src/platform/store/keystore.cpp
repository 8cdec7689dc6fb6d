// libsecret backend of the keystore. libsecret's calls block on D-Bus (25 s by default, or a
// prompt that never comes), so each runs on a thread of its own with a GCancellable that the
// caller fires at the deadline.

#include "platform/store/keystore.h"

#include <libsecret/secret.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace platform::store::keystore {
namespace {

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
  GCancellable* cancellable = g_cancellable_new();
  ~Shared() { g_object_unref(cancellable); }
};

// Grace after the cancel for a call to see it and end; past it, the call is left behind.
constexpr std::chrono::milliseconds kCancelGrace{200};

template <typename Result, typename Call>
std::optional<Result> run_until(Deadline deadline, Call call) {
  auto shared = std::make_shared<Shared<Result>>();
  std::thread worker([shared, call] {
    Result result = call(shared->cancellable);
    std::lock_guard lock(shared->mutex);
    shared->result = std::move(result);
    shared->done.notify_all();
  });
  std::unique_lock lock(shared->mutex);
  if (!shared->done.wait_until(lock, deadline, [&] { return shared->result.has_value(); })) {
    g_cancellable_cancel(shared->cancellable);
    shared->done.wait_for(lock, kCancelGrace, [&] { return shared->result.has_value(); });
  }
  std::optional<Result> result = std::move(shared->result);
  lock.unlock();
  if (result) {
    worker.join();
  } else {
    worker.detach();
  }
  return result;
}

}  // namespace

Lookup find(const std::string& folder, Deadline deadline) {
  std::optional<Lookup> lookup = run_until<Lookup>(deadline, [folder](GCancellable* cancellable) {
    GError* error = nullptr;
    gchar* value = secret_password_lookup_sync(&kSchema, cancellable, &error, "folder", folder.c_str(),
                                               nullptr);
    Lookup found;
    if (error != nullptr) {
      g_error_free(error);
    } else if (value == nullptr) {
      found.answer = Answer::Missing;
    } else {
      found.answer = Answer::Found;
      found.value = value;
    }
    if (value != nullptr) secret_password_free(value);
    return found;
  });
  return lookup.value_or(Lookup{});
}

bool store(const std::string& folder, const std::string& value, Deadline deadline) {
  const std::optional<bool> stored = run_until<bool>(deadline, [folder, value](GCancellable* cancellable) {
    GError* error = nullptr;
    const gboolean ok = secret_password_store_sync(&kSchema, SECRET_COLLECTION_DEFAULT,
                                                   "estante credential key", value.c_str(), cancellable,
                                                   &error, "folder", folder.c_str(), nullptr);
    if (error != nullptr) g_error_free(error);
    return ok == TRUE;
  });
  return stored.value_or(false);
}

}  // namespace platform::store::keystore
