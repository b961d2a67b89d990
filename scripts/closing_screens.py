#!/usr/bin/env python3
"""Screenshots of the screens around the levels, in a real window.

    scripts/closing_screens.py <out folder> [build folder]

Two seeded players. The first has won every level but the last one of the
tenth room and plays on hard: the level goal shows at the level's start,
the road's player wins the level, its statistics count up while the hard
level's trophy rises, the game is complete, and the farewell closes the
game at a key. The second has one life left, a few trophies, three pages
about customers and the final sale made: the zoom to the map and from a
shop into its room, the level lost into "Game over", the hall of fame, the
trophy room while the highlight passes from one trophy to the next, the
customers' pages and the final sale's screen from the hidden menu, and the
farewell closing the game at a click.

Needs what scripts/window_road.py needs; exits with 1 when a step does not
come within its time.
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import road_driver as road  # noqa: E402
from road_driver import NAME  # noqa: E402

# Levels in each stage of the ten rooms of the demo town.
ROOMS = [[6, 6, 6], [3, 3, 3]] + [[3, 3, 3]] * 8
LAST = (9, 2, 2)
STATISTIC_CONTINUE = road.place("statistic.xml", "btnContinue")
COMPLETE_DONE = road.place("game_complete.xml", "btnDone")
FINAL_SALE_DONE = road.place("game_complete_full.xml", "btnDone")
FAME_CLOSE = road.place("hall_of_fame.xml", "btnClose")
TROPHIES = [road.place("trophy_room.xml", f"lblShelf{i}") for i in range(10)]
TROPHY_BACK = road.place("trophy_room.xml", "btnBack")
MAP_SHOP_3, MAP_GO = road.place("map.xml", "rbShop2"), road.place("map.xml", "btnOk")
CUSTOMERS_NEXT_PAGE = road.place("info.xml", "btnRight")
GAME_OVER_STORE = road.place("game_over.xml", "btnStore")
# The room standing still: its first display case, and its top panel come
# down to rest (the panel's blue just above its rim, where the room's wall
# shows while it slides).
ROOM_CASE, ROOM_CASE_POINTS = (105, 35, 60), [(60, 200), (740, 200)]
ROOM_TOP_PANEL, ROOM_TOP_PANEL_POINT = (27, 34, 57), (200, 88)


def progress(done):
    rooms = []
    for r, stages in enumerate(ROOMS):
        text = "".join("<S>" + "".join(f'<L Re="{1 if done(r, s, l) else 0}" />' for l in range(n)) + "</S>"
                       for s, n in enumerate(stages))
        rooms.append(f"<R>{text}</R>")
    return "<Progress>" + "".join(rooms) + "</Progress>"


def room_at_rest(frame):
    return (all(road.near(frame.at(*at), ROOM_CASE, 12) for at in ROOM_CASE_POINTS)
            and road.near(frame.at(*ROOM_TOP_PANEL_POINT), ROOM_TOP_PANEL, 12))


def keep(game, frame, name):
    """Saves a frame already grabbed as the screenshot of that name."""
    height = len(frame.pixels) // (3 * frame.width)
    ppm = b"P6\n%d %d\n255\n" % (frame.width, height) + frame.pixels
    subprocess.run(["convert", "ppm:-", os.path.join(game.out, name + ".png")], input=ppm, check=True)
    print("screenshot", name, flush=True)


def play_from_the_room(game, name):
    """Escape in the room, which plays its first level not won, as soon as
    the room stands still; the frame that showed it is the room's
    screenshot. A customer waits: some 100 frames after the room opens her
    door bell rings, and her visit would come before the level."""
    end = time.time() + 30
    frame = game.grab()
    while not room_at_rest(frame):
        if time.time() > end:
            raise road.Failure("the room did not stand still within 30 s")
        frame = game.grab()
    game.key("Escape")
    keep(game, frame, name)


def last_level(build, out, first):
    game = road.Game(build, out)
    profiles = road.seeded(first, {"iDifficulty": 2, "iRoom": LAST[0], "iStage": LAST[1],
                                   "iLevel": LAST[2], "iScores": 180000, "iShowGoal": 1},
                           {"Progress": progress(lambda r, s, l: (r, s, l) != LAST)})
    def steps():
        road.start_in_store(game, profiles)
        game.shot("50-store-before-the-last-level")
        game.click(*road.STORE["play"])
        play_from_the_room(game, "51-room-of-the-last-level")
        frame = game.wait_dialog(30, "the level goal")
        game.shot("52-level-goal")
        game.click(*road.TUTORIAL_BUTTON)
        time.sleep(1.2)
        ways = 0
        end = time.time() + 600
        while True:
            if time.time() > end:
                raise road.Failure("the last level was not won within 600 s")
            frame = game.grab()
            kind = game.dialog(frame)
            if kind is None:
                game.fire(frame)
                time.sleep(0.4)
                continue
            # The statistics: once the panel is in, a heading that stands high.
            time.sleep(0.8)
            frame = game.grab()
            if game.shots > 0 and game.golden(frame, *road.STATISTIC_HEADING):
                break
            ways += 1
            game.shot(f"52-on-the-way-{ways}")
            game.close(frame)
        game.shot("53-statistics-counting-with-a-trophy")
        time.sleep(4)
        game.shot("55-statistics-counted")
        road.step(game, STATISTIC_CONTINUE, None, 2.5)
        game.shot("56-game-complete")
        road.step(game, COMPLETE_DONE, None, 2.5)
        game.shot("57-outro")
        game.key("space")
        status = game.process.wait(10)
        if status != 0:
            raise road.Failure(f"the game ended with {status}")
        if 'iGameCompleteState="1"' not in road.saved_profiles(game):
            raise road.Failure("the profile does not hold the completed game")

    road.run(game, steps)


def around_the_store(build, out, first):
    game = road.Game(build, out)
    history = ("&lt;F c=1c2e2e s=14 n=TIMES.TTF&gt; {0}: Good morning! I am looking for a present.&lt;/F&gt;&lt;BR&gt;"
               "&lt;F c=224488 s=14 n=TIMES.TTF&gt; {1}: Let me show you our rings.&lt;/F&gt;&lt;BR&gt;"
               "&lt;F c=1c2e2e s=14 n=TIMES.TTF&gt; {0}: This one is lovely. I shall come back for it.&lt;/F&gt;&lt;BR&gt;")
    clients = [("hazel", "Hazel Brook", "Her daughter is getting married in the spring."),
               ("captain", "Captain Reed", "Back from the sea; he likes his stones dark and deep."),
               ("quill", "Professor Quill", "Collects old cuts and asks what every stone is called.")]
    visitors = "".join(f'<Client iSavedId="{i}" iName="{n}" iVisits="2" iHistory="{history.format(n, NAME)}" />'
                       for i, n, _ in clients)
    infos = "".join(f'<Info Name="{n}" Text="{t}" />' for _, n, t in clients)
    trophies = "".join(f'<Trophy ID="{i}" E="{1 if i in (0, 1, 4) else 0}" S="1" />' for i in range(10))
    profiles = road.seeded(first, {"iLife": 1, "iScores": 41250, "iGameCompleteState": 2,
                                   "iShowGoal": 0, "iDifficulty": 0},
                           {"Progress": progress(lambda r, s, l: r < 2),
                            "Clients": f'<Clients Visitors="hazel;captain;quill">{visitors}</Clients>',
                            "Infos": f"<Infos>{infos}</Infos>",
                            "Trophies": f"<Trophies>{trophies}</Trophies>"})
    def steps():
        road.start_in_store(game, profiles)
        road.step(game, road.STORE["map"], "60-zoom-to-the-map", 1.2)
        time.sleep(2.5)
        road.step(game, MAP_SHOP_3, "61-map-shop-picked", 1)
        road.step(game, MAP_GO, "62-zoom-into-the-room", 1.2)
        play_from_the_room(game, "63-room")
        # Nobody shoots: the one life goes, and the game is over.
        for frame, kind in game.watch(600, "game over"):
            if kind is None:
                time.sleep(2)
                continue
            colour, width = game.heading(frame)
            if colour == "red":
                game.shot("64-game-over")
                break
            game.close(frame)
        game.click(*GAME_OVER_STORE)
        time.sleep(3)
        road.step(game, road.STORE["menu"], None, 2.5)
        road.step(game, road.MENU["fame"], "65-hall-of-fame", 2.5)
        road.step(game, FAME_CLOSE, None, 2.5)
        road.step(game, road.MENU["trophies"], None, 1.2)
        time.sleep(2.5)
        game.click(*TROPHIES[0])  # the pointer onto the first trophy, its highlight runs up
        time.sleep(1.5)
        game.shot("66-trophy-room-earned")
        subprocess.run(["xdotool", "mousemove", "--window", game.window, *map(str, TROPHIES[5])])
        time.sleep(0.12)
        game.shot("67-trophy-room-hand-over")
        time.sleep(1.5)
        game.shot("68-trophy-room-unearned")
        road.step(game, TROPHY_BACK, None, 1.2)
        time.sleep(2.5)
        road.step(game, road.MENU["gem"], None)
        road.step(game, road.HIDDEN["customers"], "69-customers-pages", 2)
        road.step(game, CUSTOMERS_NEXT_PAGE, "70-customers-next-page", 1)
        game.key("Escape")
        time.sleep(1.8)
        road.step(game, road.HIDDEN["final sale"], "71-final-sale", 2)
        road.step(game, FINAL_SALE_DONE, "72-outro", 2.5)
        game.click(400, 300)
        status = game.process.wait(10)
        if status != 0:
            raise road.Failure(f"the game ended with {status}")

    road.run(game, steps)


def main():
    out, build = road.arguments("closing_screens.py")
    try:
        first = road.first_player(build, out)
    except road.Failure as failure:
        sys.exit(f"failed: {failure}")
    around_the_store(build, out, first)
    last_level(build, out, first)
    print("screenshots in", out)


if __name__ == "__main__":
    main()
