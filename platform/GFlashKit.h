#pragma once
// The kit that plays Flash movies for the help and intro screens. No Flash
// player exists on this platform, so the kit is a stand-in with the calls
// the movie control makes: it loads, makes its (never shown) window,
// accepts a movie and a play request, and reports the movie stopped at
// once. It produces no frames. Of the movie's own reports it gives one: a
// movie that starts playing says "Loaded" once, a frame later (when its
// player asks for reports), and again only after it has been hidden.
//
// Results follow the kit's convention: a negative value is a failure.
#include <string>
#include <vector>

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
    // Arms the movie's "Loaded" report, unless it was given since the
    // movie was last hidden.
    int Play();
    // The movie is hidden: its next play reports "Loaded" again.
    void Hide() { m_loaded = kNotLoaded; }
    // Called once a frame by the player: true when "Loaded" is due now.
    bool TakeLoadedReport();
    // 0: not playing. A movie here stops as soon as it starts.
    int IsPlaying(int& playing) {
        playing = 0;
        return 0;
    }
    int CallLabel(const char* target, const char* label);
    // The frame labels called on the movie, oldest first (the stand-in
    // only keeps them).
    const std::vector<std::string>& CalledLabels() const { return m_labels; }
    // The number of movies accepted.
    int MoviesLoaded() const { return m_movies; }

private:
    enum Loaded { kNotLoaded, kArmed, kDue, kReported };
    bool m_window = false;
    int m_movies = 0;
    Loaded m_loaded = kNotLoaded;
    std::vector<std::string> m_labels;
};
