#include "platform/net/curl_library.h"

// The forwarders below define curl_easy_setopt and curl_easy_getinfo themselves, which curl's
// type-checking macros would otherwise rewrite.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>

#include "platform/host/late_library.h"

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

// True on the thread that is opening the library: a call that curl makes back into these
// functions while it starts must not wait for its own start.
thread_local bool opening = false;

std::string resolve(Api& api, void* handle, const std::string& name) {
  opening = true;
  struct Done {
    ~Done() { opening = false; }
  } done;
  bool complete = true;
#define ESTANTE_CURL_RESOLVE(fn)                                  \
  api.fn = reinterpret_cast<decltype(&::fn)>(dlsym(handle, #fn)); \
  complete = complete && api.fn;
  ESTANTE_CURL_FUNCTIONS(ESTANTE_CURL_RESOLVE)
#undef ESTANTE_CURL_RESOLVE
  if (!complete) return name + " lacks functions the client calls";
  // curl's own start (OpenSSL's with it) is paid here too, off the interface thread.
  if (api.curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return "curl_global_init failed";
  return {};
}

struct Library {
  Api api;
  LateLibrary late{"libcurl.so.4", "HTTP ::: the network library cannot be opened",
                   [this](void* handle, const std::string& name) { return resolve(api, handle, name); }};
};

Library& library() {
  static Library instance;  // made before its worker starts, so destroyed after it is joined
  return instance;
}

const Api* api() {
  Library& l = library();
  if (opening) return &l.api;
  return l.late.wait() ? &l.api : nullptr;
}

}  // namespace

void set_network_library(const std::string& name) { library().late.set_name(name); }

void start_loading_network_library() { library().late.start_on_worker(); }

void finish_loading_network_library() { library().late.join_worker(); }

bool network_library_loaded() { return api() != nullptr; }

std::string network_library_error() { return library().late.error(); }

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
