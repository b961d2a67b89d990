#pragma once
// The scenes of VerbDrawScenes.cpp, for drawui's numbered backgrounds.
#include <string>

#include "tools/ToolCanvas.h"

// Draws the scene named by the line's scene= option at 800 x 600, scaled to
// the canvas; false with the reason for an unknown scene.
bool DrawScene(const ToolPictureSpec& spec, Canvas& out, std::string* error);
