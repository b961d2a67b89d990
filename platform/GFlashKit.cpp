/*
 * Implements the movie kit's bookkeeping: a window that exists only for a positive size, a count
 * of accepted movies, the labels called, and the one-frame delay before "Loaded" is reported.
 */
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
    if (!m_window || !target || !label) return -1;
    m_labels.push_back(label);
    return 0;
}

int GFlashKit::Play() {
    if (m_movies > 0 && m_loaded == kNotLoaded) m_loaded = kArmed;
    return 0;
}

bool GFlashKit::TakeLoadedReport() {
    // The first frame after Play only advances the state; the next frame returns true once.
    if (m_loaded == kArmed) {
        m_loaded = kDue;  // the frame of the play request passes first
        return false;
    }
    if (m_loaded != kDue) return false;
    m_loaded = kReported;
    return true;
}
