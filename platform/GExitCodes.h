#pragma once
// The codes the game's process ends with, in one place for every layer that
// ends it; the README lists them. Every failure ends with a code other than
// kNormal, and its reason goes to an alert box (or to standard error where
// no box can be shown) or, for a lost display, to the log first.
namespace exitcode {
// A normal end: the player closed the window or quit, or a first SIGTERM or
// SIGINT closed it the same way.
constexpr int kNormal = 0;
// The window or the game could not be set up, or a dialog the game needs
// cannot be shown.
constexpr int kCannotStart = 1;
// Memory ran out at start.
constexpr int kOutOfMemory = 2;
// The connection to the display was lost (its X server ended).
constexpr int kDisplayLost = 3;
// The game screen cannot be built from its files (the level list, the ball
// file or the game's pictures).
constexpr int kNoGameScreen = 4;
// A picture entry in a pack declares more JPEG bytes than a picture may hold.
constexpr int kJpegTooBig = 100;
// A picture pack's index or one of its data files is missing, or the index
// names no pictures at all.
constexpr int kPacksMissing = 255;
// A signal that ends the game at once: 128 plus the signal's number.
constexpr int kSignalBase = 128;
}  // namespace exitcode
