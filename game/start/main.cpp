// The game's entry point: the application object, its window and its loop.
#include <new>

#include "game/start/GGameApplication.h"

namespace {
GWinApplication* CreateApplication() { return new (std::nothrow) GGameApplication(); }
}  // namespace

int main() { return RunApplication(CreateApplication); }
