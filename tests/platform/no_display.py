#!/usr/bin/env python3
"""The built game with no display to show its window on: DISPLAY unset, or
naming a display where no X server answers, and SDL_VIDEODRIVER unset. SDL
would then draw offscreen; the game must end at once with exit code 1 and
"no display" on standard error, not run on unseen. A driver without a
screen that SDL_VIDEODRIVER asks for (as the tests do) still serves.

    no_display.py <build folder>
"""
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "scripts"))
import road_driver  # noqa: E402

EXIT_CANNOT_START = 1  # exitcode::kCannotStart of platform/GExitCodes.h
WITHIN = 20.0          # seconds the game may take to give up
RUNS_FOR = 3.0         # seconds a game on an asked-for driver must keep running


def dead_display():
    """A display name no X server answers at."""
    for number in range(97, 200):
        display = f":{number}"
        if not road_driver.answers(road_driver.display_socket(display)) and not os.path.exists(f"/tmp/.X{number}-lock"):
            return display
    sys.exit("no free display number")


def run(build, display, driver):
    """Starts the game with the given DISPLAY and SDL_VIDEODRIVER (None:
    unset); returns a list of faults."""
    work, data = road_driver.copy_data(build, "orbanta-no-display-")
    game = None
    try:
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", ORBANTA_SEED="1", ORBANTA_WINDOWED="1")
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
            env.pop(name, None)
        if display:
            env["DISPLAY"] = display
        if driver:
            env["SDL_VIDEODRIVER"] = driver
        game = subprocess.Popen([os.path.join(build, "orbanta")], cwd=data, env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if driver:
            time.sleep(RUNS_FOR)
            code = game.poll()
            if code is not None:
                return [f"ended with {code} on the driver it asked for: {game.stderr.read().strip()}"]
            return []
        try:
            _, stderr = game.communicate(timeout=WITHIN)
        except subprocess.TimeoutExpired:
            return [f"still running {WITHIN:.0f} s later"]
        faults = []
        if game.returncode != EXIT_CANNOT_START:
            faults.append(f"exit code {game.returncode}, not {EXIT_CANNOT_START}")
        if "no display" not in stderr:
            faults.append(f"no \"no display\" on standard error: {stderr.strip()!r}")
        return faults
    finally:
        if game and game.poll() is None:
            game.kill()
            game.wait()
        if game and game.stderr:
            game.stderr.close()
        shutil.rmtree(work, ignore_errors=True)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: no_display.py <build folder>")
    build = os.path.abspath(sys.argv[1])
    failed = False
    for display, driver in ((None, None), (dead_display(), None), (None, "dummy"), (None, "offscreen")):
        case = f"DISPLAY={display or '(unset)'} SDL_VIDEODRIVER={driver or '(unset)'}"
        faults = run(build, display, driver)
        for fault in faults:
            print(f"{case}: {fault}", file=sys.stderr)
            failed = True
        if not faults:
            print(f"{case}: as it should")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
