#pragma once
// The kit that plays Flash movies for the help and intro screens. No Flash
// player exists on this platform, so the kit is a stand-in with the calls
// the movie control makes: it loads, makes its (never shown) window,
// accepts a movie and a play request, and reports the movie stopped at
// once. It produces no frames and never calls back.
//
// Results follow the kit's convention: a negative value is a failure.
class GFlashKit {
public:
    // The player code; the stand-in always has it.
    bool LoadCode() { return true; }
    // The player window at the rectangle; true when it exists.
    bool CreateWindow(int x, int y, int width, int height);
    void CloseWindow() { m_window = false; }
    bool HasWindow() const { return m_window; }
    // Accepts any movie path.
    int LoadMovie(const char* path, int layer);
    int Play() { return 0; }
    // 0: not playing. A movie here stops as soon as it starts.
    int IsPlaying(int& playing) {
        playing = 0;
        return 0;
    }
    int CallLabel(const char* target, const char* label);
    // The number of movies accepted.
    int MoviesLoaded() const { return m_movies; }

private:
    bool m_window = false;
    int m_movies = 0;
};
