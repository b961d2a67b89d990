#!/usr/bin/env python3
"""Plays the demo game in a real window under a virtual X display.

The road: the intro, the name entry, the zoom into the store; a tour of the
store's screens (the main menu, its hidden menu and dialogs, the zooms to
the upgrades and the map, the bonuses); the story and a new player's room;
the first level won by a player that reads the screen and aims the shooter
with xdotool, with the level's goal, the help screen its tutorial opens
(closed by Escape) and a look at the in-game menu; the statistics; the room
with the piece made and its times, the door bell, a customer who buys it,
the sale summary counting with the first sale's tutorial over it, and the
room with the new money; the next level lost three times without a shot
(two "Try again!" dialogs, then "Game over"), and back in the store, where
Escape ends the game. A screenshot of every step goes into the output
folder.

    scripts/window_road.py <out folder> [build folder]

Needs Xvfb, xdotool and ImageMagick's import. The game runs on a copy of the
build's data folder, so the profiles and the log it writes stay out of the
build. Exits with 1 when a step does not come within its time.
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from road_driver import (CUSTOMER_ANSWERS, CUSTOMER_GOODBYE, CUSTOMER_ICONS, HIDDEN, MENU,  # noqa: E402
                         PLAIN_BUTTON, STATISTIC_HEADING, STORE, Failure, Game, arguments, close_sale_summary,
                         hue_class, near, run, step)

LEFT_BUTTON, RIGHT_BUTTON = (290, 415), (510, 415)  # of two-button panels
STORY_NEXT, STORY_START = (520, 525), (400, 425)
UPGRADES_BACK = (665, 522)  # the upgrades list's way back to the main menu
MAP_STORE = (160, 560)      # the map's way back to the store
ROOM_PIECE = (102, 162)     # the room's first piece
ROOM_CUSTOMERS = (676, 28)  # "Customers" in the room
ROOM_CASE, ROOM_CASE_POINTS = (105, 35, 60), [(60, 200), (740, 200)]  # the room's first display case
TALK_PAGE, TALK_PAGE_POINT = (234, 234, 234), (590, 280)  # the customer's light talk page, right of its text
PICKER_GEM = (524, 489)     # the red stone of the ring in the picker's first place


def store_tour(game):
    """The main menu, the hidden menu and two of its dialogs, the zoom to the
    upgrades and back, the bonuses, the zoom to the map and back."""
    step(game, STORE["menu"], "10-main-menu", 2.2)
    step(game, MENU["gem"], "11-hidden-menu")
    step(game, HIDDEN["controls"], "12-hidden-menu-controls")
    game.key("Escape")
    time.sleep(1.6)
    step(game, HIDDEN["about"], "13-hidden-menu-about")
    game.key("Escape")
    time.sleep(1.6)
    step(game, HIDDEN["funds"], "14-funds")
    game.key("Escape")
    time.sleep(1.6)
    step(game, HIDDEN["back"], None)
    step(game, MENU["upgrades"], "15-zoom-to-the-upgrades", 1.4)
    time.sleep(2.5)
    game.shot("16-upgrades")
    step(game, UPGRADES_BACK, None, 4)
    step(game, MENU["store"], None, 2)
    step(game, STORE["bonuses"], "17-bonuses")
    step(game, LEFT_BUTTON, "18-bonus-bought")
    step(game, RIGHT_BUTTON, None)
    step(game, STORE["map"], "19-zoom-to-the-map", 1.6)
    time.sleep(2.5)
    game.shot("20-map")
    step(game, MAP_STORE, None, 4)
    game.shot("21-back-in-the-store")


def room_and_sale(game):
    """The room after the first won level: its piece lit, the level's times
    under the pointer; the door bell brings the day's customer in, who is
    offered the piece, buys it and says goodbye; the summary counts the
    takings into the money, the first sale's tutorial comes over it, and
    "Done" returns to the room with the new money."""
    # The bell rings about three seconds after the room opens.
    game.wait(lambda: all(near(game.grab().at(*at), ROOM_CASE, 12) for at in ROOM_CASE_POINTS), 15, "the room")
    game.shot("40-room-with-the-piece-made")
    game.move(*ROOM_PIECE)
    time.sleep(0.4)
    game.shot("41-room-level-times")
    game.move(400, 580)  # off the pieces: a click would play a level
    game.wait(lambda: near(game.grab().at(*TALK_PAGE_POINT), TALK_PAGE, 12), 20, "the door bell's customer")
    time.sleep(1.5)
    game.shot("42-door-bell-customer")
    sell(game)
    time.sleep(0.3)
    game.shot("45-sale-summary-counting")
    close_sale_summary(game, "46-first-sale-tutorial", "47-sale-summary-counted")
    game.shot("48-room-with-the-new-money")


def golden_button(colour):
    r, g, b = colour
    return r > 150 and g > 130 and r > b + 50


def sell(game):
    """Talks with the customer until she buys the first piece of the picker
    and says goodbye, up to the sale summary. A first visit starts at a
    random point of her talk: where she leaves before the picker shows the
    piece, "Customers" in the room calls her back."""
    offered = sold = 0
    end = time.time() + 120
    while True:
        if time.time() > end:
            raise Failure("no sale within 120 s")
        frame = game.grab()
        if game.dialog(frame) is not None:
            return  # the sale summary
        if not near(frame.at(*TALK_PAGE_POINT), TALK_PAGE, 12):
            # The room: the bell rings again, or "Customers" calls her.
            talk = lambda: near(game.grab().at(*TALK_PAGE_POINT), TALK_PAGE, 12)  # noqa: E731
            try:
                game.wait(talk, 6, "the bell")
            except Failure:
                game.click(*ROOM_CUSTOMERS)
                game.wait(talk, 10, "the customer called back")
            time.sleep(1.5)
            game.shot("42-her-return")
            continue
        rows = [at for at in CUSTOMER_ANSWERS if golden_button(frame.at(150, at[1]))]
        if offered < 3 and hue_class(frame.at(*PICKER_GEM)) == 0:
            offered += 1
            step(game, CUSTOMER_ICONS[0], None, 1.5)
            if not sold:
                sold = 1
                game.shot("43-piece-offered-and-sold")
            continue
        if golden_button(frame.at(CUSTOMER_GOODBYE[0] - 48, CUSTOMER_GOODBYE[1])):
            if sold == 1:
                sold = 2
                game.shot("44-customer-goodbye")
            game.click(*CUSTOMER_GOODBYE)  # or "Continue", in its place
        elif rows:
            game.click(*rows[0])
        time.sleep(1.5)


def road(game):
    time.sleep(2)
    game.shot("01-intro")
    game.key("Return")
    game.wait_dialog(40, "the name entry")
    game.type("Robin")
    time.sleep(0.5)
    game.shot("02-name-entry")
    game.key("Return")
    game.shot("03-zoom-into-the-store")  # the preloader's sky fades away
    time.sleep(1.5)
    game.shot("04-store")
    store_tour(game)
    step(game, STORE["play"], "30-story-1", 2)
    for page in (2, 3, 4):
        step(game, STORY_NEXT, f"30-story-{page}")
    game.click(*STORY_START)
    time.sleep(2.5)
    game.shot("31-room")  # a new player's room: the first piece's place
    game.key("Escape")   # plays the first level not won

    # The first level, won by the player. The level's goal, the help screen
    # of its tutorial and the tutorial pages come and go on the way; the
    # messages of the jewel the level makes show over the field before the
    # level is won.
    names = {}
    made = []
    menu_seen = False
    for frame, kind in game.watch(400, "the won first level"):
        if game.shots > 0 and len(made) < 2 and game.message(frame):
            if not made or time.time() - made[-1] > 2.2:
                made.append(time.time())
                game.shot(f"35-jewel-made-{len(made)}")
            time.sleep(0.3)
            continue
        if kind is None:
            game.fire(frame)
            if game.shots == 12 and not menu_seen:
                menu_seen = True
                game.shot("34-level-1-in-play")
                game.key("Escape")
                time.sleep(1.2)
                game.shot("34-level-2-in-game-menu")
                game.click(*PLAIN_BUTTON[:1], 265)  # "Continue"
                time.sleep(1.2)
            time.sleep(0.4)
            continue
        if kind == "help":
            game.shot("33-help-1-opened-by-the-tutorial")
            game.close(frame)
            game.shot("33-help-2-closed-by-escape")
            continue
        if kind == "plain" and game.shots > 0 and game.golden(frame, *STATISTIC_HEADING):
            game.shot("36-level-won")
            break
        colour, width = game.heading(frame)
        if kind == "plain" and game.shots > 0 and width > 0:
            raise Failure("the first level was lost")
        key = (kind, width)
        if key not in names:
            names[key] = f"32-on-the-way-{len(names) + 1}"
            game.shot(names[key])
        game.close(frame)

    # The statistics lead to the room, where a customer rings the door bell,
    # buys, and the summary counts the takings into the money.
    game.close(frame)
    room_and_sale(game)

    # The next level, lost on every life: nobody shoots. Escape in the room
    # plays the first level not won yet.
    game.key("Escape")
    tries = 0
    for frame, kind in game.watch(1200, "game over on the second level"):
        if kind is None:
            time.sleep(2)
            continue
        colour, width = game.heading(frame)
        if kind == "plain" and colour == "red":
            game.shot("51-game-over")
            break
        if kind == "plain" and 0 < width < 180 and colour == "gold":
            tries += 1
            game.shot(f"50-try-again-{tries}")
        game.close(frame)
    if not made:
        raise Failure("no message of the jewel made came before the first level was won")
    if tries != 2:
        raise Failure(f"{tries} times try again before game over, not 2")
    game.close(frame)
    time.sleep(2)
    game.shot("52-store-after-game-over")
    game.key("Escape")
    try:
        status = game.process.wait(10)
    except subprocess.TimeoutExpired:
        raise Failure("the game did not end after Escape in the store")
    if status != 0:
        raise Failure(f"the game ended with {status}")


def main():
    out, build = arguments("window_road.py")
    game = Game(build, out)
    run(game, lambda: (game.start(), road(game)), "road failed:")
    print("the road is done; screenshots in", out)


if __name__ == "__main__":
    main()
