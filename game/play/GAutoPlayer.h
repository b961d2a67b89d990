#pragma once
// GAutoPlayer: a simple player that plays a level on a game field through
// the same three calls the game screen makes (Aim, Fire, Swap), one frame
// at a time. It aims at the chain ball of the shooter's colour nearest to
// its hole among those that one more ball makes explode, leading it by how
// it moved in the last frame, and fires when a straight flight from the
// shooter would first touch a ball of that colour. It swaps when the next
// ball has such a shot and the current one has none, moves a turning
// shooter to its next place when nothing lines up for a while, and only
// when nothing explodes from anywhere adds a ball to build a group, since
// every ball that slides in pushes the chain towards its hole.
//
// Like a person it fires at most one shot every few frames, and leaves the
// balls a shot goes for to that shot until it has slid in.
//
// It keeps nothing of the field but the balls' last positions, so a field
// given from outside (the game screen's, a test's) plays as well as the
// simulator's.
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class GBall;
class GGameField;

class GAutoPlayer {
public:
    // Frames from one shot to the next at the fastest.
    static constexpr int kReload = 3;
    // Frames with nothing to explode, the field settled, before it builds
    // a group; a turning shooter tries its next place every kPatience.
    static constexpr int kBuildDelay = 0;
    static constexpr int kPatience = 30;
    // Balls this near their hole (pixels along the path) come first; balls
    // of a colour the targets still want count as this much nearer.
    static constexpr float kDanger = 200;
    static constexpr float kWanted = 250;

    // One frame of play: call it before the field's Update. Nothing happens
    // outside the playing state.
    void Step(GGameField& field);
    // Forgets what it measured (a new level).
    void Reset();

    int Shots() const { return m_shots; }
    int Swaps() const { return m_swaps; }
    int Moves() const { return m_moves; }

private:
    struct Target {
        const GBall* ball;
        float key;  // the smallest first: near the hole, wanted by the targets
    };
    struct Motion {
        float x, y, distance;
    };
    // Where a chain ball will be after the frames, by its last movement.
    void Predict(const GBall* ball, float frames, float& x, float& y) const;
    // The first chain ball a straight shot from (x, y) along (dx, dy) at the
    // speed would touch, the balls moving on as they did in the last frame;
    // none when it leaves the field first.
    const GBall* FirstTouched(const GGameField& field, int group, float x, float y, float dx, float dy,
                              float speed) const;
    // The balls a shot of the colour (-1: any colour) may aim at, nearest
    // to their hole first: those where it makes a group explode, and the
    // rest.
    void Collect(const GGameField& field, int colour, int group, int minGroup, std::vector<Target>& exploding,
                 std::vector<Target>& building) const;
    // Tries the targets in order: true, with the shooter aimed at (x, y)
    // and the ball the shot will touch, when a shot would touch a ball of
    // the colour (-1: any) first. Leaves the aim on the first target
    // otherwise.
    bool AimAtOne(GGameField& field, const std::vector<Target>& targets, int colour, int& x, int& y,
                  const GBall*& hit) const;
    // Aims where a shot touches no ball (not in arc mode); false when no
    // such way is found.
    bool AimAtNothing(GGameField& field, int& x, int& y) const;
    void Fire(GGameField& field, int x, int y, const GBall* hit);
    // A level target of the colour is not full yet.
    static bool Wanted(const GGameField& field, int colour);
    // The colour a shot of the ball aims for: -1 when any ball will do.
    static int ShotColour(const GBall* ball);
    void Remember(const GGameField& field);

    std::unordered_map<uint32_t, Motion> m_last, m_velocity;
    std::unordered_set<uint32_t> m_reserved;
    int m_waiting = 0;
    int m_sinceShot = 0;
    int m_shots = 0, m_swaps = 0, m_moves = 0;
};
