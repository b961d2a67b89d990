#!/usr/bin/env python3
"""Screenshots of the main menu greeting a player in a dressed store.

    scripts/dressed_store.py <out folder> [build folder]

The game runs once to the store, where it writes its first player; that
player is then given a name and most of the store's upgrades (the marble
floor and the chandeliers, the flowers, the painting and both cabinets),
and the game runs again into the main menu. Needs what scripts/window_road.py
needs; exits with 1 when a step does not come within its time.
"""
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_road as road  # noqa: E402

PROFILES_KEY = 0xA7   # the content key of core/GScramblerKeys.h
NAME = "Margaux"
BOUGHT = ("u1", "u3", "u4", "u5", "u6", "u7")


def scramble(data):
    return bytes(b ^ ((PROFILES_KEY + i) & 255) for i, b in enumerate(data))


def first_player(build, out):
    game = road.Game(build, out)
    game.start()
    try:
        time.sleep(2)
        game.key("Return")
        game.wait_dialog(40, "the name entry")
        game.click(*road.PLAIN_BUTTON)
        time.sleep(1.5)
        game.key("Escape")  # the store's Escape ends the game
        game.process.wait(10)
        with open(os.path.join(game.data, "PROFILES", "profiles.xml"), "rb") as f:
            return f.read()
    finally:
        game.stop()


def seeded(profiles, bought=BOUGHT, more=None):
    """The first player named, with the upgrades bought; more, when given,
    changes the profiles' text further."""
    text = scramble(profiles).decode("utf-8")
    text = text.replace('iProfileName=""', f'iProfileName="{NAME}"', 1).replace('iFirstUse="1"', 'iFirstUse="0"', 1)
    text = text.replace("<UserProfiles>", f'<UserProfiles Default="{NAME}">', 1)
    for upgrade in bought:
        text = re.sub(rf'<Upgrade ID="{upgrade}" P="0"', f'<Upgrade ID="{upgrade}" P="1"', text)
    if more:
        text = more(text)
    return scramble(text.encode("utf-8"))


def run(script, visit, bought=BOUGHT, more=None):
    """The command line of the scripts on a seeded player: the game runs
    once for its first player, then again on that player seeded (bought,
    more) into the store, where visit(game) goes on."""
    if len(sys.argv) < 2:
        sys.exit(f"usage: {script} <out folder> [build folder]")
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.abspath(sys.argv[1])
    os.makedirs(out, exist_ok=True)
    build = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "build"))
    game = road.Game(build, out)

    def steps():
        game.start(seeded(first_player(build, out), bought, more))
        time.sleep(2)
        game.key("Return")  # the intro; the player is known, no name entry
        time.sleep(8)
        visit(game)

    road.run(game, steps)
    print("screenshots in", out)


def main():
    def visit(game):
        game.shot("40-store-of-a-player")
        road.step(game, road.STORE["menu"], "41-main-menu-dressed", 2.5)
        game.key("Escape")
    run("dressed_store.py", visit)


if __name__ == "__main__":
    main()
