/*
 * Gives the program its libmpv functions. On Windows the library is linked, so the loader has
 * nothing to open. Elsewhere the mpv_ functions at the end forward through a table that api()
 * fills once from the shared library. The table is all or nothing: if the library or one function
 * is missing, api() returns null for the rest of the process. Only mpv_client_api_version,
 * mpv_error_string and mpv_create handle that null; the other forwarders dereference the table and
 * rely on mpv_create having succeeded before.
 */
#include "playback/mpv_client_loader.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>

#include <QLoggingCategory>

#ifdef _WIN32
// Windows binds libmpv's DLL at load time (no ELF interposition to avoid): the program links
// it, so it is open from the start.
#include <mpv/client.h>

namespace tarvio::playback {

// The linked library is loaded before any code of the program can call this.
bool MpvClientLoader::ensureLoaded() { return true; }

// Runs the check at once on the caller's thread, while the other build stores it until libmpv
// opens. An empty function throws std::bad_function_call here but is accepted there.
void MpvClientLoader::whenOpened(std::function<void(unsigned long)> check) {
  check(mpv_client_api_version());
}

}  // namespace tarvio::playback

#else

#include <dlfcn.h>

// Declared hidden here, so the definitions below bind only inside the program and never stand
// in for libmpv's own functions within libmpv.
#pragma GCC visibility push(hidden)
#include <mpv/client.h>
#include <mpv/render.h>
#pragma GCC visibility pop

namespace tarvio::playback {

namespace {

Q_LOGGING_CATEGORY(lcMpvLoader, "tarvio.playback.mpv")

// The soname of the major version the headers describe.
constexpr const char* kLibrary = "libmpv.so.2";

// One pointer for each libmpv function the program calls. dlsym gives an untyped address, so
// nothing checks a signature at run time: each member has to match its declaration in the mpv
// headers. A new function needs a member here, a found() line in api() and a forwarder at the end.
struct Api {
  unsigned long (*client_api_version)(void);
  const char* (*error_string)(int error);
  void (*free)(void* data);
  mpv_handle* (*create)(void);
  mpv_handle* (*create_client)(mpv_handle* ctx, const char* name);
  void (*destroy)(mpv_handle* ctx);
  int (*initialize)(mpv_handle* ctx);
  void (*terminate_destroy)(mpv_handle* ctx);
  int (*set_option)(mpv_handle* ctx, const char* name, mpv_format format, void* data);
  int (*set_option_string)(mpv_handle* ctx, const char* name, const char* data);
  int (*command)(mpv_handle* ctx, const char** args);
  int (*set_property)(mpv_handle* ctx, const char* name, mpv_format format, void* data);
  int (*command_async)(mpv_handle* ctx, uint64_t reply_userdata, const char** args);
  int (*set_property_async)(mpv_handle* ctx, uint64_t reply_userdata, const char* name,
                            mpv_format format, void* data);
  int (*get_property)(mpv_handle* ctx, const char* name, mpv_format format, void* data);
  char* (*get_property_string)(mpv_handle* ctx, const char* name);
  int (*observe_property)(mpv_handle* mpv, uint64_t reply_userdata, const char* name,
                          mpv_format format);
  int (*request_log_messages)(mpv_handle* ctx, const char* min_level);
  mpv_event* (*wait_event)(mpv_handle* ctx, double timeout);
  void (*set_wakeup_callback)(mpv_handle* ctx, void (*cb)(void* d), void* d);
  void (*free_node_contents)(mpv_node* node);
  int (*render_context_create)(mpv_render_context** res, mpv_handle* mpv, mpv_render_param* params);
  int (*render_context_get_info)(mpv_render_context* ctx, mpv_render_param param);
  void (*render_context_set_update_callback)(mpv_render_context* ctx, mpv_render_update_fn callback,
                                             void* callback_ctx);
  uint64_t (*render_context_update)(mpv_render_context* ctx);
  int (*render_context_render)(mpv_render_context* ctx, mpv_render_param* params);
  void (*render_context_free)(mpv_render_context* ctx);
};

// F is deduced from the table member, so the cast takes exactly that member's type. A missing
// function leaves null in the member and logs its name.
template <typename F>
bool found(void* library, const char* name, F& to) {
  to = reinterpret_cast<F>(dlsym(library, name));
  if (to == nullptr) qCWarning(lcMpvLoader, "libmpv has no %s", name);
  return to != nullptr;
}

// A local static is built on first use, so whenOpened() works even while other globals are still
// being initialised. Nothing locks it: set it before another thread can open libmpv.
std::function<void(unsigned long)>& onOpened() {
  static std::function<void(unsigned long)> hook;
  return hook;
}

// The functions, once libmpv is open; null when it cannot be.
const Api* api() {
  // Threads that arrive during the first call wait in call_once until the outcome is known.
  static std::once_flag once;
  static Api loaded;
  static const Api* result = nullptr;
  // RTLD_NOW makes unresolved symbols fail here rather than in the middle of a later call, and
  // RTLD_LOCAL keeps libmpv's symbols out of the lookups of other libraries.
  std::call_once(once, [] {
    // Kept open for the process's life: players end at exit, after every use.
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      qCWarning(lcMpvLoader, "cannot open %s: %s", kLibrary, dlerror());
      // A plain return counts as done for call_once, so a failure is final and libmpv is not tried
      // again.
      return;
    }
    Api api{};
    // found() stands to the left of && so that it runs even after a miss. If mpv_free and
    // mpv_create are both missing, the log names both.
    bool ok = true;
    ok = found(library, "mpv_client_api_version", api.client_api_version) && ok;
    ok = found(library, "mpv_error_string", api.error_string) && ok;
    ok = found(library, "mpv_free", api.free) && ok;
    ok = found(library, "mpv_create", api.create) && ok;
    ok = found(library, "mpv_create_client", api.create_client) && ok;
    ok = found(library, "mpv_destroy", api.destroy) && ok;
    ok = found(library, "mpv_initialize", api.initialize) && ok;
    ok = found(library, "mpv_terminate_destroy", api.terminate_destroy) && ok;
    ok = found(library, "mpv_set_option", api.set_option) && ok;
    ok = found(library, "mpv_set_option_string", api.set_option_string) && ok;
    ok = found(library, "mpv_command", api.command) && ok;
    ok = found(library, "mpv_set_property", api.set_property) && ok;
    ok = found(library, "mpv_command_async", api.command_async) && ok;
    ok = found(library, "mpv_set_property_async", api.set_property_async) && ok;
    ok = found(library, "mpv_get_property", api.get_property) && ok;
    ok = found(library, "mpv_get_property_string", api.get_property_string) && ok;
    ok = found(library, "mpv_observe_property", api.observe_property) && ok;
    ok = found(library, "mpv_request_log_messages", api.request_log_messages) && ok;
    ok = found(library, "mpv_wait_event", api.wait_event) && ok;
    ok = found(library, "mpv_set_wakeup_callback", api.set_wakeup_callback) && ok;
    ok = found(library, "mpv_free_node_contents", api.free_node_contents) && ok;
    ok = found(library, "mpv_render_context_create", api.render_context_create) && ok;
    ok = found(library, "mpv_render_context_get_info", api.render_context_get_info) && ok;
    ok = found(library, "mpv_render_context_set_update_callback",
               api.render_context_set_update_callback) &&
         ok;
    ok = found(library, "mpv_render_context_update", api.render_context_update) && ok;
    ok = found(library, "mpv_render_context_render", api.render_context_render) && ok;
    ok = found(library, "mpv_render_context_free", api.render_context_free) && ok;
    // The library stays open, but result stays null, so callers see the same outcome as when it
    // could not be opened.
    if (!ok) return;
    // The local table ends with this lambda, so it is copied to static storage before result
    // points there.
    loaded = api;
    result = &loaded;
    qCInfo(lcMpvLoader, "libmpv opened");
    // This still runs inside call_once: a hook that calls ensureLoaded() or an mpv_ function would
    // enter api() again and hang. That is why the version is read from the table and passed in. A
    // hook must not throw either, since call_once would then count the block as not done and the
    // next caller would run it again.
    if (onOpened()) onOpened()(loaded.client_api_version());
  });
  return result;
}

}  // namespace

// The first call does the opening and blocks for it; later calls only read the outcome.
bool MpvClientLoader::ensureLoaded() { return api() != nullptr; }

// Only stores the hook. Once libmpv is open, a hook set here is not called.
void MpvClientLoader::whenOpened(std::function<void(unsigned long)> check) {
  onOpened() = std::move(check);
}

}  // namespace tarvio::playback

extern "C" {

// Calling api() twice is cheap: after the first time it is a finished call_once and a pointer
// read.
unsigned long mpv_client_api_version() {
  return tarvio::playback::api() ? tarvio::playback::api()->client_api_version() : 0;
}

// Has a text of its own for a missing library, so an error message can be built even then. Neither
// text is freed by the caller.
const char* mpv_error_string(int error) {
  return tarvio::playback::api() ? tarvio::playback::api()->error_string(error)
                                 : "libmpv is missing";
}

// The table is not checked: data comes from libmpv, so libmpv is open by then.
void mpv_free(void* data) { tarvio::playback::api()->free(data); }

// The gate for the forwarders that take a handle. Without libmpv it returns null, the MpvPlayer
// constructor throws, and no handle exists to pass on.
mpv_handle* mpv_create() {
  return tarvio::playback::api() ? tarvio::playback::api()->create() : nullptr;
}

// Unlike mpv_create, this needs the table to be there already, as ctx is expected to come from a
// successful mpv_create.
mpv_handle* mpv_create_client(mpv_handle* ctx, const char* name) {
  return tarvio::playback::api()->create_client(ctx, name);
}

void mpv_destroy(mpv_handle* ctx) { tarvio::playback::api()->destroy(ctx); }

int mpv_initialize(mpv_handle* ctx) { return tarvio::playback::api()->initialize(ctx); }

// Blocks until the core has ended, so the player's destroyCore() calls it on a pool thread when
// there is an application object.
void mpv_terminate_destroy(mpv_handle* ctx) { tarvio::playback::api()->terminate_destroy(ctx); }

int mpv_set_option(mpv_handle* ctx, const char* name, mpv_format format, void* data) {
  return tarvio::playback::api()->set_option(ctx, name, format, data);
}

int mpv_set_option_string(mpv_handle* ctx, const char* name, const char* data) {
  return tarvio::playback::api()->set_option_string(ctx, name, data);
}

int mpv_command(mpv_handle* ctx, const char** args) {
  return tarvio::playback::api()->command(ctx, args);
}

int mpv_set_property(mpv_handle* ctx, const char* name, mpv_format format, void* data) {
  return tarvio::playback::api()->set_property(ctx, name, format, data);
}

// reply_userdata comes back unchanged in the reply event; MpvPlayer uses it to find the request
// that waits.
int mpv_command_async(mpv_handle* ctx, uint64_t reply_userdata, const char** args) {
  return tarvio::playback::api()->command_async(ctx, reply_userdata, args);
}

// data points to the value, so for MPV_FORMAT_STRING it is the address of a char pointer, not the
// text itself.
int mpv_set_property_async(mpv_handle* ctx, uint64_t reply_userdata, const char* name,
                           mpv_format format, void* data) {
  return tarvio::playback::api()->set_property_async(ctx, reply_userdata, name, format, data);
}

int mpv_get_property(mpv_handle* ctx, const char* name, mpv_format format, void* data) {
  return tarvio::playback::api()->get_property(ctx, name, format, data);
}

// The caller owns the returned text and gives it back through mpv_free.
char* mpv_get_property_string(mpv_handle* ctx, const char* name) {
  return tarvio::playback::api()->get_property_string(ctx, name);
}

// Here reply_userdata names the property: MpvPlayer passes its Observed id and gets it back with
// each change.
int mpv_observe_property(mpv_handle* mpv, uint64_t reply_userdata, const char* name,
                         mpv_format format) {
  return tarvio::playback::api()->observe_property(mpv, reply_userdata, name, format);
}

int mpv_request_log_messages(mpv_handle* ctx, const char* min_level) {
  return tarvio::playback::api()->request_log_messages(ctx, min_level);
}

// The returned event belongs to libmpv and holds only until the next call for this handle, so
// readers copy what they keep.
mpv_event* mpv_wait_event(mpv_handle* ctx, double timeout) {
  return tarvio::playback::api()->wait_event(ctx, timeout);
}

// libmpv calls cb on threads of its own, where cb must not call back into libmpv.
void mpv_set_wakeup_callback(mpv_handle* ctx, void (*cb)(void* d), void* d) {
  tarvio::playback::api()->set_wakeup_callback(ctx, cb, d);
}

// Frees what the node points to, not the node itself, which may live on the caller's stack.
void mpv_free_node_contents(mpv_node* node) { tarvio::playback::api()->free_node_contents(node); }

int mpv_render_context_create(mpv_render_context** res, mpv_handle* mpv, mpv_render_param* params) {
  return tarvio::playback::api()->render_context_create(res, mpv, params);
}

// param is passed by value, but its data pointer says where libmpv writes the answer.
int mpv_render_context_get_info(mpv_render_context* ctx, mpv_render_param param) {
  return tarvio::playback::api()->render_context_get_info(ctx, param);
}

void mpv_render_context_set_update_callback(mpv_render_context* ctx, mpv_render_update_fn callback,
                                            void* callback_ctx) {
  tarvio::playback::api()->render_context_set_update_callback(ctx, callback, callback_ctx);
}

uint64_t mpv_render_context_update(mpv_render_context* ctx) {
  return tarvio::playback::api()->render_context_update(ctx);
}

int mpv_render_context_render(mpv_render_context* ctx, mpv_render_param* params) {
  return tarvio::playback::api()->render_context_render(ctx, params);
}

void mpv_render_context_free(mpv_render_context* ctx) {
  tarvio::playback::api()->render_context_free(ctx);
}

}  // extern "C"

#endif  // _WIN32
