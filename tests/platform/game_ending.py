#!/usr/bin/env python3
"""The built game under Xvfb in full screen (which no window manager carries
out there), ended from outside: when its X server dies under it, and by
SIGTERM. Either way it must be gone within seconds, with the exit code the
README gives.

    game_ending.py <build folder>

Exits 77 (skipped) when Xvfb is not installed.
"""
import os
import shutil
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "scripts"))
import road_driver  # noqa: E402

EXIT_DISPLAY_LOST = 3  # exitcode::kDisplayLost of platform/GExitCodes.h
WITHIN = 5.0           # seconds the game may take to end


def run(build, ending):
    """Starts the game, ends it the given way; returns a list of faults."""
    xvfb, display = road_driver.start_display()
    work, data = road_driver.copy_data(build, "orbanta-ending-")
    game = None
    try:
        env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy", ORBANTA_SEED="1")
        env.pop("ORBANTA_WINDOWED", None)  # a new player's game starts in full screen
        game = subprocess.Popen([os.path.join(build, "orbanta")], cwd=data, env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        shown = subprocess.run(["timeout", "60", "xdotool", "search", "--sync", "--onlyvisible", "--name", "^Orbanta$"],
                               env=env, capture_output=True, text=True).stdout.split()
        if not shown:
            return ["the game's window did not appear"]
        time.sleep(1.5)  # the intro is running
        if ending == "display":
            xvfb.kill()  # as a crash would end it: no goodbye to its clients
            wanted = EXIT_DISPLAY_LOST
        else:
            game.send_signal(signal.SIGTERM)
            wanted = 0  # as the window's close button
        start = time.monotonic()
        try:
            code = game.wait(WITHIN * 4)
        except subprocess.TimeoutExpired:
            return [f"still running {WITHIN * 4:.0f} s later"]
        took = time.monotonic() - start
        faults = []
        if took > WITHIN:
            faults.append(f"took {took:.1f} s to end")
        if code != wanted:
            faults.append(f"exit code {code}, not {wanted}")
        if ending == "display":
            with open(os.path.join(data, "Orbanta.html"), encoding="utf-8", errors="replace") as f:
                if "The display was lost" not in f.read():
                    faults.append("no line in the log")
        print(f"{ending}: ended in {took:.2f} s with {code}")
        return faults
    finally:
        if game and game.poll() is None:
            game.kill()
            game.wait()
        road_driver.stop_display(xvfb)
        shutil.rmtree(work, ignore_errors=True)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: game_ending.py <build folder>")
    if not shutil.which("Xvfb"):
        print("Xvfb is not installed")
        sys.exit(77)
    build = os.path.abspath(sys.argv[1])
    failed = False
    for ending in ("display", "sigterm"):
        for fault in run(build, ending):
            print(f"{ending}: {fault}", file=sys.stderr)
            failed = True
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
