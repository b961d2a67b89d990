#!/usr/bin/env python3
"""Time and CPU time (user and system, all threads) from start to the first
frame: the built game against a bare SDL program that opens an 800 x 600
window and presents it once, in paired runs under a virtual X display (no
GPU).

A small preloaded library ends each process just after its first present
(SDL_UpdateWindowSurface, SDL_UpdateWindowSurfaceRects or
SDL_RenderPresent has returned), so each run times its start and its first
frame alone. The two programs take turns, run after run, so that a machine
whose load changes weighs on both alike; the table gives the medians.

    scripts/startup_bench.py [--runs 15] [--against other build folder] [build folder]

With --against, the game of another build (an older one, say) joins the
turns on a copy of its own data folder.

Needs Xvfb and a C compiler with SDL2's headers.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import road_driver  # noqa: E402

SHIM = r"""
#define _GNU_SOURCE
#include <dlfcn.h>
#include <unistd.h>
typedef struct SDL_Window SDL_Window;
typedef struct SDL_Renderer SDL_Renderer;
#define PASS(name, ret, params, args)                              \
    ret name params {                                              \
        ret (*real) params = (ret (*) params)dlsym(RTLD_NEXT, #name); \
        real args;                                                 \
        _exit(0);                                                  \
    }
PASS(SDL_UpdateWindowSurface, int, (SDL_Window* w), (w))
PASS(SDL_UpdateWindowSurfaceRects, int, (SDL_Window* w, const void* r, int n), (w, r, n))
PASS(SDL_RenderPresent, void, (SDL_Renderer* r), (r))
"""

BARE = r"""
#include <SDL.h>
int main(int argc, char** argv) {
    (void)argc; (void)argv;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600, 0);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : NULL;
    if (!surface) return 1;
    SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 30, 40, 80));
    SDL_UpdateWindowSurface(window);
    return 0;
}
"""


def compile_helpers(folder):
    shim = os.path.join(folder, "first_frame.so")
    bare = os.path.join(folder, "bare")
    with open(os.path.join(folder, "shim.c"), "w") as f:
        f.write(SHIM)
    with open(os.path.join(folder, "bare.c"), "w") as f:
        f.write(BARE)
    sdl = subprocess.run(["pkg-config", "--cflags", "--libs", "sdl2"], capture_output=True, text=True,
                         check=True).stdout.split()
    subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", shim, os.path.join(folder, "shim.c"), "-ldl"], check=True)
    subprocess.run(["cc", "-O2", "-o", bare, os.path.join(folder, "bare.c")] + sdl, check=True)
    return shim, bare


def timed(command, cwd, env):
    """Wall time, CPU time (user + system) and exit status of one run."""
    start = time.perf_counter()
    child = subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    return time.perf_counter() - start, usage.ru_utime + usage.ru_stime, child.returncode


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default=None)
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--against", default=None)
    args = parser.parse_args()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = os.path.abspath(args.build or os.path.join(root, "build"))
    work = tempfile.mkdtemp(prefix="orbanta-startup-")
    xvfb = None
    try:
        shim, bare = compile_helpers(work)
        builds = [("game", build)] + ([("other", os.path.abspath(args.against))] if args.against else [])
        programs = [("bare", [bare], work)]
        for name, folder in builds:
            data = os.path.join(work, name)
            shutil.copytree(os.path.join(folder, "data"), data,
                            ignore=shutil.ignore_patterns("PROFILES", "profiles.xml", "Orbanta.html", "CMakeFiles"))
            programs.append((name, [os.path.join(folder, "orbanta")], data))
        xvfb, display = road_driver.start_display()
        env = dict(os.environ, DISPLAY=display, LD_PRELOAD=shim, ORBANTA_WINDOWED="1", ORBANTA_SEED="1")
        env.setdefault("SDL_AUDIODRIVER", "dummy")
        times = {name: [] for name, _, _ in programs}
        cpu = {name: [] for name, _, _ in programs}
        for name, command, cwd in programs:  # each once to warm the caches
            timed(command, cwd, env)
        for run in range(args.runs):
            for name, command, cwd in programs:
                seconds, used, status = timed(command, cwd, env)
                if status != 0:
                    print(f"{name} ended with {status}", file=sys.stderr)
                times[name].append(seconds)
                cpu[name].append(used)
            print(f"run {run + 1}: " + ", ".join(f"{n} {times[n][-1] * 1000:.0f} ms (CPU {cpu[n][-1] * 1000:.0f})"
                                                 for n in times)
                  + f" (load {os.getloadavg()[0]:.1f})", flush=True)
        b, bc = statistics.median(times["bare"]), statistics.median(cpu["bare"])
        print(f"\nmedian to the first frame: bare SDL {b * 1000:.0f} ms, CPU {bc * 1000:.0f} ms")
        for name, _, _ in programs[1:]:
            g, gc = statistics.median(times[name]), statistics.median(cpu[name])
            ratios = sorted(gt / bt for gt, bt in zip(times[name], times["bare"]))
            cpu_ratios = sorted(gt / bt for gt, bt in zip(cpu[name], cpu["bare"]))
            print(f"{name} {g * 1000:.0f} ms: x{g / b:.2f} (paired ratios {ratios[0]:.2f} .. median "
                  f"{statistics.median(ratios):.2f} .. {ratios[-1]:.2f}); "
                  f"CPU {gc * 1000:.0f} ms: x{gc / bc:.2f} (paired ratios {cpu_ratios[0]:.2f} .. median "
                  f"{statistics.median(cpu_ratios):.2f} .. {cpu_ratios[-1]:.2f})")
        print(f"load average: {os.getloadavg()}")
    finally:
        road_driver.stop_display(xvfb)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
