#!/usr/bin/env python3
"""What a level in play costs the whole game process, per presenter.

Runs the built game in a window under a virtual X display (no GPU), goes
from the intro into the first level, and lets the automatic player play
(ORBANTA_AUTOPLAY=1) for a while; dialogs that come (tutorials, the end of a
level) are closed and a customer who comes is sent off, so that play goes on
level after level. Meanwhile it reads the process's CPU time per thread from
/proc over the time levels are in play, and at the end its peak resident
memory and its resident memory apart: anonymous, file-backed (the mapped
bitmap packs among them) and shared.
The presenters take turns, round after round, so that a machine whose load
changes weighs on each alike; the window is 800 x 600, or in full screen
the whole 1024 x 768 screen (the window made that size as a window manager
would, since the virtual display has none):

    surface         the window surface, only the changed rectangles (the default)
    renderer        SDL's renderer, the whole window at every present
    software        SDL's renderer in its software form
    full            full screen as the game chooses it (without a GPU: scaled by
                    the game into the window surface, only the changed rectangles)
    full-renderer   full screen through SDL's renderer (without a GPU: a software
                    OpenGL rasteriser)
    full-software   full screen through SDL's renderer in its software form

    scripts/play_bench.py [--seconds 60] [--rounds 2] [--modes surface,full,full-renderer,full-software]
                          [--shots folder] [build folder]

--shots keeps a screenshot from the middle of each run, to see that a level
was in play.

Needs Xvfb, xdotool and ImageMagick's import (as scripts/window_road.py).
"""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import road_driver  # noqa: E402
from window_road import STORY_NEXT, STORY_START  # noqa: E402

SOFTWARE = {"ORBANTA_PRESENTER": "renderer", "SDL_RENDER_DRIVER": "software", "SDL_FRAMEBUFFER_ACCELERATION": "0"}
MODES = {  # the environment, and whether in full screen
    "surface": ({"ORBANTA_PRESENTER": "surface"}, False),
    "renderer": ({"ORBANTA_PRESENTER": "renderer"}, False),
    "software": (SOFTWARE, False),
    "full": ({}, True),
    "full-renderer": ({"ORBANTA_PRESENTER": "renderer"}, True),
    "full-software": (SOFTWARE, True),
}
TICKS = os.sysconf("SC_CLK_TCK")


def thread_times(pid):
    """{thread id: (name, CPU seconds)} of the process's threads now."""
    out = {}
    root = f"/proc/{pid}/task"
    for tid in os.listdir(root):
        try:
            with open(f"{root}/{tid}/stat") as f:
                stat = f.read()
            with open(f"{root}/{tid}/comm") as f:
                name = f.read().strip()
        except OSError:
            continue
        fields = stat[stat.rindex(")") + 2:].split()
        out[tid] = (name, (int(fields[11]) + int(fields[12])) / TICKS)
    return out


def memory(pid):
    values = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("VmHWM", "VmRSS", "RssAnon", "RssFile", "RssShmem"):
                values[key] = int(value.split()[0]) / 1024
    return values


def into_level(game):
    """From the intro to the first level in play: a name typed into the name
    entry, "Play" in the store, the story's pages, Escape in the room (which
    plays the first level not won), then every dialog on the way closed."""
    time.sleep(2)
    game.key("Return")
    game.wait_dialog(40, "the name entry")
    game.type("Robin")
    time.sleep(0.5)
    game.key("Return")
    time.sleep(3)
    road_driver.step(game, road_driver.STORE["play"], None, 2)
    for _ in range(3):
        road_driver.step(game, STORY_NEXT)
    game.click(*STORY_START)
    time.sleep(2.5)
    game.key("Escape")
    quiet = 0
    for frame, kind in game.watch(120, "the first level in play"):
        if kind is not None:
            game.close(frame)
            quiet = 0
            continue
        quiet += 1
        if quiet >= 3:
            return
        time.sleep(1)


def in_level(frame):
    """The field's green shows at the top, under the HUD."""
    r, g, b = frame.at(200, 8)
    return g > r + 25 and g > b


def customer(frame):
    """A customer's page fills the lower half of the window."""
    return road_driver.near(frame.at(60, 560), road_driver.PANEL, 20) and \
        road_driver.near(frame.at(740, 560), road_driver.PANEL, 20)


def measure(build, mode, seconds, shots=None, name=""):
    """CPU time per thread over `seconds` of levels in play. The automatic
    player wins a level in well under a minute: only the time between two
    screenshots that both show a level without a dialog counts; a dialog is
    closed, a customer who comes is sent off, and Escape in the room then
    plays the next level."""
    environment, full_screen = MODES[mode]
    os.environ.update(environment)
    os.environ["ORBANTA_AUTOPLAY"] = "1"
    game = road_driver.Game(build, shots)
    try:
        game.start(full_screen=full_screen)
        into_level(game)
        pid = game.process.pid
        threads, elapsed = {}, 0.0
        previous = None  # (time, thread times) of the last level frame
        shot = shots is not None
        idle = 0  # frames in a row of neither a level, a dialog nor a customer
        give_up = time.time() + 4 * seconds + 120
        while elapsed < seconds:
            if time.time() > give_up:
                raise road_driver.Failure(f"only {elapsed:.0f} s of levels in play")
            frame = game.grab()
            kind = game.dialog(frame)
            if kind is None and in_level(frame):
                now, times = time.time(), thread_times(pid)
                if previous:
                    elapsed += now - previous[0]
                    for tid, (tname, cpu) in times.items():
                        threads[tname] = threads.get(tname, 0.0) + cpu - previous[1].get(tid, (tname, 0.0))[1]
                previous = (now, times)
                idle = 0
                if shot and elapsed > seconds / 2:
                    game.shot(name)
                    shot = False
                time.sleep(1)
                continue
            previous = None
            if kind is not None:
                game.close(frame)
            elif customer(frame):
                # "I am afraid I have nothing more today." where the answers
                # are, then "Goodbye".
                game.click(*road_driver.CUSTOMER_ANSWERS[-1])
                time.sleep(2)
                game.click(*road_driver.CUSTOMER_GOODBYE)
                time.sleep(2)
                game.key("Escape")  # in the room: the next level
                time.sleep(2)
            else:
                # The room with nobody coming in: Escape plays the next level.
                idle += 1
                if idle >= 3:
                    game.key("Escape")
                    idle = 0
                time.sleep(1)
                continue
            idle = 0
        mem = memory(pid)
    finally:
        game.stop()
        for key in environment:
            os.environ.pop(key, None)
    total = sum(threads.values())
    return {"mode": mode, "elapsed": elapsed, "total": 100 * total / elapsed,
            "threads": {n: 100 * c / elapsed for n, c in threads.items()}, "memory": mem}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default=None)
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--rounds", type=int, default=2)
    parser.add_argument("--modes", default="surface,full,full-renderer,full-software")
    parser.add_argument("--shots", default=None)
    args = parser.parse_args()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = os.path.abspath(args.build or os.path.join(root, "build"))
    modes = args.modes.split(",")
    if args.shots:
        args.shots = os.path.abspath(args.shots)
        os.makedirs(args.shots, exist_ok=True)
    results = []
    for r in range(args.rounds):
        for mode in modes:
            print(f"round {r + 1}, {mode}: load {os.getloadavg()[0]:.1f}", flush=True)
            try:
                res = measure(build, mode, args.seconds, args.shots, f"{mode}-{r + 1}")
            except road_driver.Failure as failure:
                print(f"  failed: {failure}", file=sys.stderr, flush=True)
                continue
            results.append(res)
            busy = sorted(res["threads"].items(), key=lambda t: -t[1])
            m = res["memory"]
            print(f"  {res['total']:.1f}% of a core over {res['elapsed']:.0f} s; peak {m['VmHWM']:.0f} MB,"
                  f" now {m['VmRSS']:.0f} MB (anonymous {m.get('RssAnon', 0):.0f}, file-backed"
                  f" {m.get('RssFile', 0):.0f}, shared {m.get('RssShmem', 0):.0f}); threads: "
                  + ", ".join(f"{n} {p:.1f}%" for n, p in busy if p >= 0.05), flush=True)
    print("\nmode           CPU % of a core (each round)      peak MB (each round)   anonymous / file-backed MB at the end")
    for mode in modes:
        mine = [r for r in results if r["mode"] == mode]
        print(f"{mode:<14} " + " ".join(f"{r['total']:6.1f}" for r in mine).ljust(33)
              + " ".join(f"{r['memory']['VmHWM']:6.0f}" for r in mine).ljust(23)
              + " ".join(f"{r['memory'].get('RssAnon', 0):.0f}/{r['memory'].get('RssFile', 0):.0f}" for r in mine))
    print(f"load average at the end: {os.getloadavg()}")


if __name__ == "__main__":
    main()
