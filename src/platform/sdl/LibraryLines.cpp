#include "platform/sdl/LibraryLines.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdarg>

namespace plat {

namespace {

void DropSdlLine(void*, int, SDL_LogPriority, const char*) {}

extern "C" void DropWaylandLine(const char*, va_list) {}
extern "C" void DropAlsaLine(const char*, int, const char*, int, const char*, ...) {}

using WaylandHandler = void (*)(const char*, va_list);
using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, ...);

// `set(handler)` from the library SDL reaches for, which it loads by that name whether it is
// linked to it or opens it itself; the handle is kept, so the handler stays with the library.
// Where the library is not installed, nothing will print from it.
template <typename Handler, typename Result>
void SetHandler(const char* library, const char* setter, Handler handler) {
    void* lib = dlopen(library, RTLD_LAZY | RTLD_LOCAL);
    if (!lib) return;
    if (auto set = reinterpret_cast<Result (*)(Handler)>(dlsym(lib, setter))) set(handler);
}

}  // namespace

void QuietLibraryLines() {
    static bool done = false;
    if (done) return;
    done = true;
    SDL_LogSetOutputFunction(&DropSdlLine, nullptr);
    SetHandler<WaylandHandler, void>("libwayland-client.so.0", "wl_log_set_handler_client",
                                     &DropWaylandLine);
    SetHandler<AlsaHandler, int>("libasound.so.2", "snd_lib_error_set_handler", &DropAlsaLine);
}

}  // namespace plat
