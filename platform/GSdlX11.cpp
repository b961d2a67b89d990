// Kept apart from the rest of the backend: Xlib's headers define macros
// (None, Bool, Status...) that clash with the game's names.
#include "platform/GSdlX11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <glob.h>

#include <cstring>

namespace sdlx11 {

namespace {

// Fills info only for a live window on X11. SDL_VERSION has to run first because
// SDL_GetWindowWMInfo fills the struct only for a caller whose version it knows.
bool WindowInfo(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

// A function of the libX11 already in the process, or null.
void* XFunction(const char* name) {
    // RTLD_NOLOAD hands back the library only if it is already loaded and never loads it, so off X
    // (libX11 absent) every lookup gives null.
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return nullptr;
    void* function = dlsym(x11, name);
    dlclose(x11);  // SDL keeps it loaded
    return function;
}

}  // namespace

// Returns 0 for no window or a window off X. ConfiguredSize treats 0 as matching nothing.
uint32_t WindowId(SDL_Window* window) {
    SDL_SysWMinfo info;
    return WindowInfo(window, info) ? uint32_t(info.info.x11.window) : 0;
}

// Installs handler as Xlib's I/O error handler, which Xlib calls when the connection to the X
// server fails. Returns false when libX11 is not in the process.
bool WatchConnection(int (*handler)(void* display)) {
    using Setter = XIOErrorHandler (*)(XIOErrorHandler);
    auto set = reinterpret_cast<Setter>(XFunction("XSetIOErrorHandler"));
    if (!set) return false;
    set(reinterpret_cast<XIOErrorHandler>(handler));
    return true;
}

// SDL drops SDL_SYSWMEVENT by default; without this line ConfiguredSize would never see an X
// event.
void ReceiveXEvents() { SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE); }

bool ConfiguredSize(const SDL_Event& event, uint32_t windowId, int& width, int& height) {
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    // Takes only ConfigureNotify for this window, whose size is what X actually gave it and may
    // differ from what SDL reports.
    if (x.type != ConfigureNotify || x.xconfigure.window != windowId || windowId == 0) return false;
    width = x.xconfigure.width;
    height = x.xconfigure.height;
    return true;
}

bool WindowSize(SDL_Window* window, int& width, int& height) {
    SDL_SysWMinfo info;
    if (!WindowInfo(window, info)) return false;
    using Geometry = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);
    // Asked often: found once (libX11 is loaded, the window being on X).
    static const auto geometry = reinterpret_cast<Geometry>(XFunction("XGetGeometry"));
    Window root = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    // XGetGeometry returns zero on failure, and then width and height keep their old values.
    if (!geometry || !geometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth))
        return false;
    width = int(w);
    height = int(h);
    return true;
}

bool PointerInWindow(SDL_Window* window, int& x, int& y) {
    SDL_SysWMinfo info;
    if (!WindowInfo(window, info)) return false;
    using Query = Bool (*)(Display*, Window, Window*, Window*, int*, int*, int*, int*, unsigned*);
    // Asked every frame: found once (libX11 is loaded, the window being on X).
    static const auto query = reinterpret_cast<Query>(XFunction("XQueryPointer"));
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0;
    unsigned buttons = 0;
    // x and y are the pointer's position relative to the window's origin. XQueryPointer returns
    // False when the pointer is on another screen.
    return query && query(info.info.x11.display, info.info.x11.window, &root, &child, &rootX, &rootY, &x, &y, &buttons);
}

bool RendersOnGpu(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!WindowInfo(window, info)) return false;
    using Query = Bool (*)(Display*, const char*, int*, int*, int*);
    auto query = reinterpret_cast<Query>(XFunction("XQueryExtension"));
    if (!query) return false;
    int opcode = 0, event = 0, error = 0;
    // The display must offer direct rendering through DRI3 or DRI2, and a render node must exist
    // as well; either alone gives false.
    const bool direct = query(info.info.x11.display, "DRI3", &opcode, &event, &error) ||
                        query(info.info.x11.display, "DRI2", &opcode, &event, &error);
    if (!direct) return false;
    glob_t nodes{};
    // glob returns 0 only when something matched. globfree runs either way to release the list.
    const bool node = glob("/dev/dri/renderD*", 0, nullptr, &nodes) == 0 && nodes.gl_pathc > 0;
    globfree(&nodes);
    return node;
}

}  // namespace sdlx11
