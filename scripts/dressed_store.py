#!/usr/bin/env python3
"""Screenshots of the main menu greeting a player in a dressed store.

    scripts/dressed_store.py <out folder> [build folder]

The game runs once to the store, where a first player types a name; that
player is then given most of the store's upgrades (the marble floor and the
chandeliers, the flowers, the painting and both cabinets), and the game
runs again into the main menu. Needs what scripts/window_road.py needs;
exits with 1 when a step does not come within its time.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import road_driver as road  # noqa: E402

BOUGHT = ("u1", "u3", "u4", "u5", "u6", "u7")


def run(script, visit, bought=BOUGHT, more=None):
    """The command line of the scripts on a seeded player: the game runs
    once for its first player, then again on that player seeded (bought,
    more) into the store, where visit(game) goes on."""
    out, build = road.arguments(script)
    game = road.Game(build, out)

    def steps():
        road.start_in_store(game, road.seeded(road.first_player(build, out), bought=bought, more=more))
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
