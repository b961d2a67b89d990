#!/usr/bin/env python3
"""Screenshots of the places that show a player's name, with names typed
into the name entry as players type them.

    scripts/player_names.py <out folder> [build folder]

A first player types "Christabella"; "New player" in the players screen
adds "Maximilian Rosenberg" (first typed with a backslash, which the name
entry refuses, and mended at once), twenty "W"s and "ABCDEFGHIJKLMNOPQRST",
the most the name box takes. Each is greeted by the main menu and shown in
the players' list; the delete question asks about the last. The game then
starts again with a hall of fame that holds a score of each of them, as
the game stores it, and shows it. Needs what scripts/window_road.py needs;
exits with 1 when a step does not come within its time.
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import road_driver as road  # noqa: E402

FIRST = "Christabella"
MORE = ("Maximilian Rosenberg", "W" * 20, "ABCDEFGHIJKLMNOPQRST")
PLAYERS = road.place("main_menu.xml", "btnPlayers")
NEW_PLAYER = road.place("players.xml", "btnNew")
DELETE = road.place("players.xml", "btnDelete")
PLAYERS_DONE = road.place("players.xml", "btnDone")
NAME_DONE = road.place("enter_name.xml", "btnDone")
DELETE_NO = road.place("delete_player.xml", "btnNo")


def fame_record(scores):
    """The hall of fame's record file (PROFILES/00000000.bin) holding the
    (name, score) pairs in order, each name kept to the 13 UTF-16 units the
    record holds, scrambled as the game writes it."""
    record = bytearray(324)
    for i, (name, score) in enumerate(scores):
        units = name.encode("utf-16-le")[:26]
        record[32 * i:32 * i + len(units)] = units
        record[32 * i + 28:32 * i + 32] = score.to_bytes(4, "little")
    record[320:324] = (1).to_bytes(2, "little") + (10).to_bytes(2, "little")
    return bytes(b ^ (i & 255) for i, b in enumerate(record))


def short(name):
    return name.replace(" ", "-")[:12]


def name_the_players(game):
    """Types the names in; the profiles file the game wrote."""
    road.start_as_first_player(game, FIRST)
    game.key("Escape")  # the store's way to the main menu
    time.sleep(2.5)
    game.shot("01-welcome-" + short(FIRST))
    shot = 2
    for name in MORE:
        road.step(game, PLAYERS, None, 2.5)
        road.step(game, NEW_PLAYER, None, 2.5)
        if name == MORE[0]:
            # A backslash is refused; the box keeps the keys for the mend.
            first, rest = name.split(" ", 1)
            game.type(first + "\\", delay=60)
            road.step(game, NAME_DONE, f"{shot:02d}-name-refused", 1.5)
            game.key("BackSpace")
            game.type(" " + rest, delay=60)
            time.sleep(0.5)
            game.shot(f"{shot + 1:02d}-name-mended")
            shot += 2
        else:
            game.type(name, delay=60)
            time.sleep(0.5)
        game.key("Return")
        time.sleep(3)
        game.shot(f"{shot:02d}-players-{short(name)}")
        road.step(game, PLAYERS_DONE, None, 2.5)
        game.shot(f"{shot + 1:02d}-welcome-{short(name)}")
        shot += 2
    road.step(game, PLAYERS, None, 2.5)
    road.step(game, DELETE, f"{shot:02d}-delete-{short(MORE[-1])}", 2.5)
    road.step(game, DELETE_NO, None, 2.5)
    road.step(game, PLAYERS_DONE, None, 2.5)
    game.click(*road.MENU["quit"])
    status = game.process.wait(10)
    if status != 0:
        raise road.Failure(f"the game ended with {status}")
    with open(os.path.join(game.data, "PROFILES", "profiles.xml"), "rb") as f:
        return f.read()


def main():
    out, build = road.arguments("player_names.py")
    game = road.Game(build, out)
    profiles = []
    road.run(game, lambda: profiles.append(name_the_players(game)))
    game = road.Game(build, out)
    scores = [(name, 90000 - 10000 * i) for i, name in enumerate((FIRST,) + MORE)]

    def fame():
        road.start_in_store(game, profiles[0], {os.path.join("PROFILES", "00000000.bin"): fame_record(scores)})
        road.step(game, road.STORE["menu"], None, 2.5)
        road.step(game, road.MENU["fame"], "11-hall-of-fame", 2.5)
    road.run(game, fame)
    print("screenshots in", out)


if __name__ == "__main__":
    main()
