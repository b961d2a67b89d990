#pragma once
// An X server of the test's own with no window manager (Xvfb), and what a
// test does on it through a connection of its own: look at a window as X
// shows it, move or resize it as a window manager would, move the pointer.
// Apart from the tests: Xlib's headers define macros (None, Bool...) that
// clash with the game's names.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

class BareXServer {
public:
    // Starts the server with a screen of the size given and points DISPLAY
    // and SDL's video driver at it, until the server ends with this object.
    BareXServer(int screenWidth, int screenHeight);
    ~BareXServer();
    BareXServer(const BareXServer&) = delete;
    BareXServer& operator=(const BareXServer&) = delete;

    // Whether the server runs and the test's connection stands.
    bool Running() const { return m_display != nullptr; }

    // The X window of an SDL window; 0 off X.
    static unsigned long WindowOf(SDL_Window* window);
    // Whether the window is shown on the screen.
    bool Viewable(unsigned long window);
    void MoveResize(unsigned long window, int x, int y, int width, int height);
    // The window as X shows it, as B, G, R rows; empty when it cannot be read.
    std::vector<uint8_t> Shown(unsigned long window, int& width, int& height);
    // Moves the pointer to a point of the window.
    void WarpPointer(unsigned long window, int x, int y);

private:
    struct Saved {
        bool had = false;
        std::string value;
    } m_savedDisplay, m_savedDriver;
    pid_t m_server = -1;
    void* m_display = nullptr;  // Display*
};
