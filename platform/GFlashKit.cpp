#include "platform/GFlashKit.h"

bool GFlashKit::CreateWindow(int x, int y, int width, int height) {
    (void)x, (void)y;
    m_window = width > 0 && height > 0;
    return m_window;
}

int GFlashKit::LoadMovie(const char* path, int layer) {
    if (!m_window || !path || layer < 0) return -1;
    ++m_movies;
    return 0;
}

int GFlashKit::CallLabel(const char* target, const char* label) {
    return m_window && target && label ? 0 : -1;
}
