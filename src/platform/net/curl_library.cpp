#include "platform/net/curl_library.h"

// The forwarders below define curl_easy_setopt and curl_easy_getinfo themselves, which curl's
// type-checking macros would otherwise rewrite.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdarg>
#include <future>
#include <mutex>
#include <thread>

#include "platform/host/log.h"

namespace platform::net {
namespace {

// Every libcurl function the client uses. A new call elsewhere needs its line here and a
// forwarder below; the link fails until both exist, since libcurl is not linked.
#define ESTANTE_CURL_FUNCTIONS(X)                                                                 \
  X(curl_global_init) X(curl_easy_init) X(curl_easy_cleanup) X(curl_easy_setopt)                 \
  X(curl_easy_getinfo) X(curl_easy_pause) X(curl_easy_strerror) X(curl_multi_init)               \
  X(curl_multi_cleanup) X(curl_multi_add_handle) X(curl_multi_remove_handle)                     \
  X(curl_multi_perform) X(curl_multi_poll) X(curl_multi_wakeup) X(curl_multi_info_read)        \
  X(curl_slist_append) X(curl_slist_free_all) X(curl_version_info)

struct Api {
#define ESTANTE_CURL_FIELD(name) decltype(&::name) name = nullptr;
  ESTANTE_CURL_FUNCTIONS(ESTANTE_CURL_FIELD)
#undef ESTANTE_CURL_FIELD
};

struct Library {
  std::mutex mutex;
  std::string name = "libcurl.so.4";
  bool started = false;
  std::shared_future<bool> loaded;
  std::thread worker;  // the opening, when it runs off the caller's thread
  Api api;
  std::atomic<const Api*> ready = nullptr;  // set once open, so that a call costs one load
  std::string error;

  ~Library() { join_worker(); }

  void join_worker() {
    std::thread opening;
    {
      std::lock_guard lock(mutex);
      opening = std::move(worker);
    }
    if (opening.joinable()) opening.join();
  }
};

Library& library() {
  static Library instance;  // made before its worker starts, so destroyed after it is joined
  return instance;
}

// True on the thread that is opening the library: a call that curl makes back into these
// functions while it starts must not wait for its own start.
thread_local bool opening = false;

bool fail(Library& l, const std::string& reason) {
  l.error = reason;
  log::error("HTTP ::: the network library cannot be opened: " + reason);
  return false;
}

// Runs once, on the worker or on the first caller.
bool open_library(Library& l, const std::string& name) {
  opening = true;
  struct Done {
    ~Done() { opening = false; }
  } done;
  void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = dlerror();
    return fail(l, reason ? reason : "cannot open " + name);
  }
  Api api;
  bool complete = true;
#define ESTANTE_CURL_RESOLVE(fn)                                        \
  api.fn = reinterpret_cast<decltype(&::fn)>(dlsym(handle, #fn)); \
  complete = complete && api.fn;
  ESTANTE_CURL_FUNCTIONS(ESTANTE_CURL_RESOLVE)
#undef ESTANTE_CURL_RESOLVE
  if (!complete) return fail(l, name + " lacks functions the client calls");  // the handle stays open: harmless
  l.api = api;
  // curl's own start (OpenSSL's with it) is paid here too, off the interface thread.
  if (api.curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return fail(l, "curl_global_init failed");
  return true;
}

std::shared_future<bool> start(bool on_worker) {
  Library& l = library();
  std::lock_guard lock(l.mutex);
  if (!l.started) {
    l.started = true;
    std::packaged_task<bool()> task([&l, name = l.name] { return open_library(l, name); });
    l.loaded = task.get_future().share();
    if (on_worker) l.worker = std::thread(std::move(task));
    else task();
  }
  return l.loaded;
}

const Api* api() {
  Library& l = library();
  if (const Api* ready = l.ready.load(std::memory_order_acquire)) return ready;
  if (opening) return &l.api;
  if (!start(false).get()) return nullptr;
  l.ready.store(&l.api, std::memory_order_release);
  return &l.api;
}

}  // namespace

void set_network_library(const std::string& name) {
  Library& l = library();
  std::lock_guard lock(l.mutex);
  if (!l.started) l.name = name;
}

void start_loading_network_library() { start(true); }

void finish_loading_network_library() { library().join_worker(); }

bool network_library_loaded() { return api() != nullptr; }

std::string network_library_error() {
  if (network_library_loaded()) return {};
  return library().error;
}

}  // namespace platform::net

// The forwarders. Without the library each fails as curl does when it cannot start.
using platform::net::api;

extern "C" {

CURLcode curl_global_init(long flags) {
  const auto* a = api();
  return a ? a->curl_global_init(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init(void) {
  const auto* a = api();
  return a ? a->curl_easy_init() : nullptr;
}

void curl_easy_cleanup(CURL* handle) {
  if (const auto* a = api()) a->curl_easy_cleanup(handle);
}

// The argument's type follows from the option's number, as curl itself reads it.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
  const auto* a = api();
  if (!a) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, option);
  CURLcode code;
  if (option < CURLOPTTYPE_OBJECTPOINT) code = a->curl_easy_setopt(handle, option, va_arg(args, long));
  else if (option < CURLOPTTYPE_FUNCTIONPOINT) code = a->curl_easy_setopt(handle, option, va_arg(args, void*));
  else if (option < CURLOPTTYPE_OFF_T) code = a->curl_easy_setopt(handle, option, va_arg(args, void (*)()));
  else if (option < CURLOPTTYPE_BLOB) code = a->curl_easy_setopt(handle, option, va_arg(args, curl_off_t));
  else code = a->curl_easy_setopt(handle, option, va_arg(args, void*));
  va_end(args);
  return code;
}

// Every piece of information is read through one pointer.
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
  const auto* a = api();
  if (!a) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, info);
  const CURLcode code = a->curl_easy_getinfo(handle, info, va_arg(args, void*));
  va_end(args);
  return code;
}

CURLcode curl_easy_pause(CURL* handle, int bitmask) {
  const auto* a = api();
  return a ? a->curl_easy_pause(handle, bitmask) : CURLE_FAILED_INIT;
}

const char* curl_easy_strerror(CURLcode code) {
  const auto* a = api();
  return a ? a->curl_easy_strerror(code) : "network library not available";
}

CURLM* curl_multi_init(void) {
  const auto* a = api();
  return a ? a->curl_multi_init() : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
  const auto* a = api();
  return a ? a->curl_multi_cleanup(multi) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle) {
  const auto* a = api();
  return a ? a->curl_multi_add_handle(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle) {
  const auto* a = api();
  return a ? a->curl_multi_remove_handle(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
  const auto* a = api();
  return a ? a->curl_multi_perform(multi, running) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_poll(CURLM* multi, struct curl_waitfd extra[], unsigned extra_count, int timeout_ms,
                          int* ret) {
  const auto* a = api();
  return a ? a->curl_multi_poll(multi, extra, extra_count, timeout_ms, ret) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_wakeup(CURLM* multi) {
  const auto* a = api();
  return a ? a->curl_multi_wakeup(multi) : CURLM_BAD_HANDLE;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* queued) {
  const auto* a = api();
  return a ? a->curl_multi_info_read(multi, queued) : nullptr;
}

struct curl_slist* curl_slist_append(struct curl_slist* list, const char* text) {
  const auto* a = api();
  return a ? a->curl_slist_append(list, text) : nullptr;
}

void curl_slist_free_all(struct curl_slist* list) {
  if (const auto* a = api()) a->curl_slist_free_all(list);
}

curl_version_info_data* curl_version_info(CURLversion which) {
  if (const auto* a = api()) return a->curl_version_info(which);
  static curl_version_info_data none = [] {
    curl_version_info_data d{};
    d.version = "(not available)";
    return d;
  }();
  return &none;
}

}  // extern "C"
