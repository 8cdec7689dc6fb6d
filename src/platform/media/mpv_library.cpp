/*
 * Defines libmpv's C functions under their own names and passes the calls on to pointers found in
 * the library at run time. One macro list yields both the table of pointers and the lookups that
 * fill it, so the two cannot drift apart. The table and its loader share one static object; api()
 * waits for the loader, then gives the table, or null when there is no library. mpv_create is the
 * gate: without a library it hands out no handle, which is why the functions that take one use
 * api() without a check.
 */
#include "platform/media/mpv_library.h"

#include <dlfcn.h>
#include <mpv/client.h>
#include <mpv/render.h>

#include "platform/host/late_library.h"

namespace platform::media {
namespace {

// Every libmpv function the players use. A new call elsewhere needs its line here and a forwarder
// below; the link fails until both exist, since libmpv is not linked.
#define ESTANTE_MPV_FUNCTIONS(X)                                                                   \
  X(mpv_client_api_version) X(mpv_error_string) X(mpv_free) X(mpv_create) X(mpv_initialize)       \
  X(mpv_terminate_destroy) X(mpv_set_option_string) X(mpv_command_async) X(mpv_set_property_async) \
  X(mpv_get_property_async) X(mpv_get_property_string) X(mpv_observe_property)                    \
  X(mpv_request_log_messages) X(mpv_wait_event) X(mpv_set_wakeup_callback)                        \
  X(mpv_render_context_create) X(mpv_render_context_set_update_callback)                          \
  X(mpv_render_context_update) X(mpv_render_context_render) X(mpv_render_context_free)

// The table of looked-up functions. decltype takes the pointer types from libmpv's own header, so
// a changed signature shows up when this is compiled; it does not evaluate the name, so the field
// needs no linked function. A null field was not looked up yet or was not found.
struct Api {
#define ESTANTE_MPV_FIELD(name) decltype(&::name) name = nullptr;
  ESTANTE_MPV_FUNCTIONS(ESTANTE_MPV_FIELD)
#undef ESTANTE_MPV_FIELD
};

// The functions the players need; the rest are looked up as they are.
std::string resolve(Api& api, void* handle, const std::string& name) {
// The macro argument serves three times: as the field, as the global declaration that gives the
// type, and, through #fn, as the symbol name for dlsym. A symbol that is not found leaves its
// field null and the lookups after it still run.
#define ESTANTE_MPV_RESOLVE(fn) api.fn = reinterpret_cast<decltype(&::fn)>(dlsym(handle, #fn));
  ESTANTE_MPV_FUNCTIONS(ESTANTE_MPV_RESOLVE)
#undef ESTANTE_MPV_RESOLVE
  if (!api.mpv_create || !api.mpv_initialize || !api.mpv_terminate_destroy || !api.mpv_wait_event)
    return name + " lacks the client functions";
  // An empty text reports success: the four functions tested above were found, while other fields
  // may still be null.
  return {};
}

// The callback holds this object's address and writes into api, so the object must not move. api
// is declared first so that it exists before the loader and outlives it on destruction.
struct Library {
  Api api;
  LateLibrary late{"libmpv.so.2", "MPV ::: the media library cannot be opened",
                   [this](void* handle, const std::string& name) { return resolve(api, handle, name); }};
};

// Built by the first call, whichever function makes it; the language lets one thread construct a
// local static while others wait.
Library& library() {
  static Library instance;  // made before its worker starts, so destroyed after it is joined
  return instance;
}

// The forwarders reach the table through this, so a first mpv_* call made while the library is
// still opening blocks until the outcome is known.
const Api* api() { return library().late.wait() ? &library().api : nullptr; }

}  // namespace

void set_media_library(const std::string& name) { library().late.set_name(name); }

void start_loading_media_library() { library().late.start_on_worker(); }

void finish_loading_media_library() { library().late.join_worker(); }

// Building the static is the whole effect: the reference is dropped and wait() is not called, so
// this does not ask for the library.
void make_media_library_state() { library(); }

bool media_library_loaded() { return api() != nullptr; }

// Asks the loader directly instead of going through api(), so it makes no wait() call, unlike
// media_library_loaded().
std::string media_library_error() { return library().late.error(); }

}  // namespace platform::media

// The forwarders. Each fails as libmpv does when it has nothing to work on.
using platform::media::api;

extern "C" {

// Without a library the answer is the version of the header this was compiled with. resolve() does
// not insist on this function, so its pointer is tested as well as the table.
unsigned long mpv_client_api_version(void) {
  const auto* a = api();
  return a && a->mpv_client_api_version ? a->mpv_client_api_version() : MPV_CLIENT_API_VERSION;
}
// The fallback is a literal, so like libmpv's own error strings it must not be given to
// mpv_free(). It is the same for every error number.
const char* mpv_error_string(int error) {
  const auto* a = api();
  return a && a->mpv_error_string ? a->mpv_error_string(error) : "media library not available";
}
void mpv_free(void* data) {
  if (const auto* a = api(); a && a->mpv_free) a->mpv_free(data);
}
// Tests the table alone, because mpv_create is among the four functions that resolve() insists on.
mpv_handle* mpv_create(void) {
  const auto* a = api();
  return a ? a->mpv_create() : nullptr;
}
// The functions below take a handle or context, which only an open library can have given.
int mpv_initialize(mpv_handle* ctx) { return api()->mpv_initialize(ctx); }
void mpv_terminate_destroy(mpv_handle* ctx) { api()->mpv_terminate_destroy(ctx); }
int mpv_set_option_string(mpv_handle* ctx, const char* name, const char* data) {
  return api()->mpv_set_option_string(ctx, name, data);
}
int mpv_command_async(mpv_handle* ctx, uint64_t reply_userdata, const char** args) {
  return api()->mpv_command_async(ctx, reply_userdata, args);
}
int mpv_set_property_async(mpv_handle* ctx, uint64_t reply_userdata, const char* name, mpv_format format,
                           void* data) {
  return api()->mpv_set_property_async(ctx, reply_userdata, name, format, data);
}
int mpv_get_property_async(mpv_handle* ctx, uint64_t reply_userdata, const char* name, mpv_format format) {
  return api()->mpv_get_property_async(ctx, reply_userdata, name, format);
}
// The caller owns the returned string and gives it back through mpv_free(), which forwards to the
// same library that allocated it.
char* mpv_get_property_string(mpv_handle* ctx, const char* name) {
  return api()->mpv_get_property_string(ctx, name);
}
int mpv_observe_property(mpv_handle* mpv, uint64_t reply_userdata, const char* name, mpv_format format) {
  return api()->mpv_observe_property(mpv, reply_userdata, name, format);
}
int mpv_request_log_messages(mpv_handle* ctx, const char* min_level) {
  return api()->mpv_request_log_messages(ctx, min_level);
}
mpv_event* mpv_wait_event(mpv_handle* ctx, double timeout) { return api()->mpv_wait_event(ctx, timeout); }
void mpv_set_wakeup_callback(mpv_handle* ctx, void (*cb)(void* d), void* d) {
  api()->mpv_set_wakeup_callback(ctx, cb, d);
}
int mpv_render_context_create(mpv_render_context** res, mpv_handle* mpv, mpv_render_param* params) {
  return api()->mpv_render_context_create(res, mpv, params);
}
void mpv_render_context_set_update_callback(mpv_render_context* ctx, mpv_render_update_fn callback,
                                            void* callback_ctx) {
  api()->mpv_render_context_set_update_callback(ctx, callback, callback_ctx);
}
uint64_t mpv_render_context_update(mpv_render_context* ctx) { return api()->mpv_render_context_update(ctx); }
int mpv_render_context_render(mpv_render_context* ctx, mpv_render_param* params) {
  return api()->mpv_render_context_render(ctx, params);
}
void mpv_render_context_free(mpv_render_context* ctx) { api()->mpv_render_context_free(ctx); }

}  // extern "C"
