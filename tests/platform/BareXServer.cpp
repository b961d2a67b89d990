/*
 * Starts a private Xvfb server in a forked child and reads the display number it reports over a
 * pipe. It then points DISPLAY and SDL_VIDEODRIVER at that server and opens the test's own Xlib
 * connection. The destructor closes that connection, ends and reaps the child, and puts both
 * variables back as they were. The other methods use that connection to query, move, read and
 * point at windows, so they need Running() to be true first.
 */
#include "BareXServer.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Keeps Xlib's Display type out of the header, which stores the connection as void*.
Display* X(void* display) { return static_cast<Display*>(display); }

// value is only written when the variable exists, so Restore relies on had alone.
void Save(const char* name, bool& had, std::string& value) {
    const char* now = std::getenv(name);
    had = now != nullptr;
    if (now) value = now;
}

// A variable the test never had is removed rather than left set to some text.
void Restore(const char* name, bool had, const std::string& value) {
    if (had)
        setenv(name, value.c_str(), 1);
    else
        unsetenv(name);
}

}  // namespace

// SDL's X11 driver opens a D-Bus connection, and libdbus keeps a buffer of
// it until the process ends; the leak checker of the sanitizer build is
// told to pass over that one library.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

BareXServer::BareXServer(int screenWidth, int screenHeight) {
    // Saved before any early return, so the destructor's restore is always based on the state
    // before this object.
    Save("DISPLAY", m_savedDisplay.had, m_savedDisplay.value);
    Save("SDL_VIDEODRIVER", m_savedDriver.had, m_savedDriver.value);
    int pipeFds[2];
    // On failure m_server stays -1 and m_display null: Running() is false and the destructor kills
    // nothing.
    if (pipe(pipeFds) != 0) return;
    m_server = fork();
    if (m_server == 0) {
        // The server ends with the test, however the test ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The child needs only the write end, whose number it passes to Xvfb.
        close(pipeFds[0]);
        const std::string fd = std::to_string(pipeFds[1]);
        // For example 1280 and 720 give "1280x720x24".
        const std::string screen = std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x24";
        if (!std::freopen("/dev/null", "w", stderr)) _exit(127);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        // Reached only when execlp fails, for instance with no Xvfb on PATH; _exit skips the
        // parent's copied stdio buffers and atexit handlers.
        _exit(127);
    }
    // With the parent's write end closed, a child that dies without writing gives EOF here instead
    // of a wait until the poll timeout.
    close(pipeFds[1]);
    if (m_server < 0) {
        close(pipeFds[0]);
        return;
    }
    // The server writes its display number once it takes connections.
    std::string number;
    pollfd ready{pipeFds[0], POLLIN, 0};
    char c = 0;
    while (poll(&ready, 1, 20000) == 1 && read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipeFds[0]);
    // The child may still be running here; m_server > 0, so the destructor still ends it.
    if (number.empty()) return;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // A null name makes Xlib use the DISPLAY just set.
    m_display = XOpenDisplay(nullptr);
}

BareXServer::~BareXServer() {
    if (m_display) XCloseDisplay(X(m_display));
    if (m_server > 0) {
        kill(m_server, SIGTERM);
        // Reaping leaves no zombie, and the server is gone before the variables point elsewhere
        // again.
        waitpid(m_server, nullptr, 0);
    }
    Restore("DISPLAY", m_savedDisplay.had, m_savedDisplay.value);
    Restore("SDL_VIDEODRIVER", m_savedDriver.had, m_savedDriver.value);
}

unsigned long BareXServer::WindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the caller's SDL version filled in first.
    SDL_VERSION(&info.version);
    // Returns 0 for a null window, a failed query, or a window not on X11.
    return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 ? info.info.x11.window : 0;
}

bool BareXServer::Viewable(unsigned long window) {
    XWindowAttributes attributes{};
    // False both when the request fails and when the window or an ancestor is unmapped.
    return XGetWindowAttributes(X(m_display), window, &attributes) && attributes.map_state == IsViewable;
}

void BareXServer::MoveResize(unsigned long window, int x, int y, int width, int height) {
    XMoveResizeWindow(X(m_display), window, x, y, unsigned(width), unsigned(height));
    // XSync waits until the server has carried out the request, so later reads see the new
    // geometry.
    XSync(X(m_display), False);
}

std::vector<uint8_t> BareXServer::Shown(unsigned long window, int& width, int& height) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(X(m_display), window, &attributes)) return {};
    // Size is set before XGetImage, so it holds even when the image read fails.
    width = attributes.width, height = attributes.height;
    XImage* image = XGetImage(X(m_display), window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image) return {};
    // Packed three bytes per pixel with no row padding: the row length is width * 3.
    std::vector<uint8_t> bgr(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            uint8_t* p = &bgr[(size_t(y) * width + x) * 3];
            // The low byte becomes B, the next G, the third R; pixel 0xC81411 gives bytes 0x11,
            // 0x14, 0xC8.
            p[0] = uint8_t(pixel), p[1] = uint8_t(pixel >> 8), p[2] = uint8_t(pixel >> 16);
        }
    XDestroyImage(image);
    return bgr;
}

void BareXServer::WarpPointer(unsigned long window, int x, int y) {
    // A source window of 0 warps wherever the pointer is; x, y are relative to window's origin.
    XWarpPointer(X(m_display), 0, window, 0, 0, 0, 0, x, y);
    XSync(X(m_display), False);
}
