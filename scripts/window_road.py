#!/usr/bin/env python3
"""Plays the demo game in a real window under a virtual X display.

The road: the intro, the name entry, the zoom into the store; a tour of the
store's screens (the main menu, its hidden menu and dialogs, the zooms to
the upgrades and the map, the bonuses); the story and a new player's room;
the first level won by a player that reads the screen and aims the shooter
with xdotool, with the level's goal, the help screen its tutorial opens
(closed by Escape) and a look at the in-game menu; the statistics; the room
with the piece made and its times, the door bell, a customer who asks for
a piece with the first customer's tutorial over her, and buys it, the sale
summary counting, and the room with the new money; the money spent in the upgrades (the wallpaper
ticked, previewed, confirmed and bought), the main menu and the next
customer in the store dressed with it, the workshop with the first shop's
box open and the workshop boxes with a jewel's price; the next level lost
three times without a shot (two "Try again!" dialogs, then "Game over"),
and back in the store, where Escape opens the main menu and its Quit ends
the game. A screenshot of every step goes into the output folder.

    scripts/window_road.py <out folder> [build folder]

Needs Xvfb, xdotool and ImageMagick's import. The game runs on a copy of the
build's data folder, so the profiles and the log it writes stay out of the
build. Exits with 1 when a step does not come within its time, leaving the
last screenshot (failure.png) and the game's log (failure-log.html) in the
output folder.
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from road_driver import (CUSTOMER_ANSWERS, CUSTOMER_GOODBYE, CUSTOMER_ICONS, HIDDEN, MENU, PANEL,  # noqa: E402
                         STATISTIC_HEADING, STORE, Failure, Game, arguments, close_sale_summary, hue_class, near,
                         place, run, step)

BONUS_BUY, BONUS_DONE = place("bonuses.xml", "btnBuy"), place("bonuses.xml", "btnDone")
STORY_NEXT, STORY_START = place("story.xml", "btnNext"), place("story.xml", "btnStart")
UPGRADES_BACK = place("upgrade.xml", "btnBack")  # the upgrades list's way back to the main menu
MAP_STORE = place("map.xml", "btnStore")         # the map's way back to the store
LOCAL_MENU_CONTINUE = place("local_menu.xml", "btnContinue")
ROOM_PIECE = (102, 162)     # the room's first piece, on a cushion the room draws itself
ROOM_CUSTOMERS = place("room.xml", "btnClients")
ROOM_CASE, ROOM_CASE_POINTS = (105, 35, 60), [(60, 200), (740, 200)]  # the room's first display case
TALK_PAGE, TALK_PAGE_POINT = (234, 234, 234), (158, 280)  # the customer's light talk page, left of its text
PICKER_GEM = (524, 489)     # the red stone of the ring in the picker's first place
# The trade's way on from the room: its "Store", the upgrades list's second
# row (the wallpaper) and its "Preview", the preview's and the question's
# "Buy", the customer screen's "Menu", the workshop's first shop (the first
# of its stage buttons) and "Back", and the workshop boxes' pearl ring (the
# second stage's column) and "Back".
ROOM_STORE = place("room.xml", "btnStore")
UPGRADES_WALLPAPER, UPGRADES_PREVIEW = place("upgrade.xml", "cbUpgrade1"), place("upgrade.xml", "btnPreview")
PREVIEW_BUY, QUESTION_BUY = place("preview.xml", "btnBuy"), place("upgrade_alert.xml", "btnBuy")
CUSTOMER_MENU = place("new_customer.xml", "btnMenu")
CUSTOMER_MENU_FACE = 40            # x of the Menu button's face, left of its caption
WORKSHOP_FIRST_SHOP, WORKSHOP_BACK = place("workshop.xml", "btnStage"), place("workshop.xml", "btnBack")
BOXES_PEARL_RING, BOXES_BACK = place("workshop_boxes.xml", "lbl_s2j1"), place("workshop_boxes.xml", "btnBack")
BOXES_PRICE = (330, 418, 440, 446)  # where the pearl ring's price shows
WALLPAPER_POINT = (300, 100)  # the store's wall, above the customer's panel too


def green(colour, by=30):
    r, g, b = colour
    return g > r + by and g > b


# Points of the screens on the way, (x, y, colour), that show once the screen
# has come in (the workshop's: the top edge of its bottom panel at rest).
SCREEN_POINTS = {
    "the store": [(535, 330, (35, 46, 80)), (535, 450, (25, 32, 58)), (745, 300, (31, 42, 80))],
    "the main menu": [(345, 504, (180, 157, 100)), (400, 400, (148, 118, 31))],
    "the upgrades": [(400, 400, (26, 34, 60)), (400, 560, (26, 35, 65))],
    "the workshop": [(212, 160, (40, 52, 95)), (100, 482, (238, 206, 119))],
    "the workshop boxes": [(100, 440, (23, 29, 55)), (100, 482, (238, 206, 119))],
}


def shows(frame, screen):
    return all(near(frame.at(x, y), colour, 14) for x, y, colour in SCREEN_POINTS[screen])


def until(game, screen, then=0.8):
    """Waits until the screen has come in, and a moment more."""
    game.wait(lambda: shows(game.grab(), screen), 20, screen)
    time.sleep(then)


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
    until(game, "the upgrades")
    game.shot("16-upgrades")
    game.click(*UPGRADES_BACK)
    until(game, "the main menu")
    game.click(*MENU["store"])
    until(game, "the store")
    step(game, STORE["bonuses"], "17-bonuses")
    step(game, BONUS_BUY, "18-bonus-bought")
    game.click(*BONUS_DONE)
    until(game, "the store")
    step(game, STORE["map"], "19-zoom-to-the-map", 1.6)
    time.sleep(2.5)
    game.shot("20-map")
    game.click(*MAP_STORE)
    until(game, "the store")
    game.shot("21-back-in-the-store")


def room_and_sale(game):
    """The room after the first won level: its piece lit, the level's times
    under the pointer; the door bell brings the day's customer in, who asks
    for a piece (the first customer's tutorial comes over her), is offered
    the piece, buys it and says goodbye; the summary counts the takings into
    the money, and "Done" returns to the room with the new money."""
    # The bell rings about three seconds after the room opens.
    game.wait(lambda: all(near(game.grab().at(*at), ROOM_CASE, 12) for at in ROOM_CASE_POINTS), 15, "the room")
    game.shot("40-room-with-the-piece-made")
    game.move(*ROOM_PIECE)
    time.sleep(0.4)
    game.shot("41-room-level-times")
    game.move(400, 580)  # off the pieces: a click would play a level
    def customer_in():
        # Her talk page, or the first customer's tutorial over it.
        frame = game.grab()
        return near(frame.at(*TALK_PAGE_POINT), TALK_PAGE, 12) or game.dialog(frame) == "tutorial"
    game.wait(customer_in, 20, "the door bell's customer")
    time.sleep(1.5)
    game.shot("42-door-bell-customer")
    sell(game)
    time.sleep(0.3)
    game.shot("45-sale-summary-counting")
    close_sale_summary(game, "47-sale-summary-counted")
    game.shot("48-room-with-the-new-money")


def send_off(game):
    """Ends a customer's visit without a sale, back to the store: "Goodbye"
    where her talk offers it, else the first answer or "Menu", whichever
    the talk leaves usable."""
    end = time.time() + 40
    while True:
        if time.time() > end:
            raise Failure("the customer did not leave within 40 s")
        frame = game.grab()
        if shows(frame, "the store"):
            time.sleep(0.8)
            return
        rows = answer_rows(frame)
        if golden_button(frame.at(CUSTOMER_GOODBYE[0] - 60, CUSTOMER_GOODBYE[1])):
            game.click(*CUSTOMER_GOODBYE)
        elif golden_button(frame.at(CUSTOMER_MENU_FACE, CUSTOMER_MENU[1])):
            game.click(*CUSTOMER_MENU)
        elif rows:
            game.click(*rows[0])
        game.move(400, 120)  # off the buttons of the store coming back
        time.sleep(1.5)


def trade(game):
    """From the room with the new money: the store, the main menu and the
    upgrades, where the wallpaper is ticked, looked at in the preview,
    confirmed and bought; back in the main menu and through the store to
    the customer screen, dressed with the new wallpaper, where nobody comes
    before the next won level; the workshop with
    the first shop's box open on its gem (its first level is won), and the
    workshop boxes with a jewel's price; back to the store, and Play into
    the room."""
    game.click(*ROOM_STORE)
    until(game, "the store")
    game.click(*STORE["menu"])
    until(game, "the main menu")
    game.click(*MENU["upgrades"])
    until(game, "the upgrades")
    step(game, UPGRADES_WALLPAPER, "53-upgrades-wallpaper-ticked", 1)
    x, y = UPGRADES_WALLPAPER
    if not any(green(game.grab().at(x + dx, y + dy), 60) for dx in range(-8, 9, 2) for dy in range(-8, 9, 2)):
        raise Failure("the wallpaper's box was not ticked")
    step(game, UPGRADES_PREVIEW, "54-preview-with-the-wallpaper", 3)
    game.click(*PREVIEW_BUY)
    game.wait(lambda: near(game.grab().at(400, 300), PANEL, 10), 15, "the question before buying")
    time.sleep(1)
    game.shot("55-question-before-buying")
    game.click(*QUESTION_BUY)
    until(game, "the upgrades", 1.5)  # the preview, with nothing to buy, closes itself
    game.shot("56-upgrades-wallpaper-bought")
    if not any(green(game.grab().at(x, 241), 40) for x in range(600, 680, 2)):
        raise Failure("the wallpaper's row does not say it is bought")
    game.click(*UPGRADES_BACK)
    until(game, "the main menu", 1.5)
    game.shot("57-main-menu-with-the-wallpaper")
    game.click(*MENU["store"])
    until(game, "the store")
    if not green(game.grab().at(*WALLPAPER_POINT)):
        raise Failure("the store has no wallpaper")
    # The one customer who may come has just bought: she comes again with
    # the next won level, and nobody else stands at the counter meanwhile.
    game.click(*STORE["customers"])
    game.wait(lambda: golden_button(game.grab().at(CUSTOMER_MENU_FACE, CUSTOMER_MENU[1])), 15,
              "the customer screen's Menu")
    time.sleep(3)
    frame = game.grab()
    game.shot("58-nobody-comes-before-the-next-won-level")
    if near(frame.at(*TALK_PAGE_POINT), TALK_PAGE, 12):
        raise Failure("the customer who has just bought came again before the next won level")
    if not green(frame.at(*WALLPAPER_POINT)):
        raise Failure("the customer screen's store has no wallpaper")
    send_off(game)
    game.click(*STORE["workshop"])
    until(game, "the workshop")
    game.move(*WORKSHOP_FIRST_SHOP)
    time.sleep(1)
    game.shot("59-workshop-first-shop-box-open")
    frame = game.grab()
    r, g, b = frame.at(472, 254)  # the first stage's gem in its open box
    if not (near(frame.at(530, 215), (214, 220, 226), 24) and r > 200 and g < 170):
        raise Failure("the workshop shows no open box for the first shop")
    game.click(*WORKSHOP_FIRST_SHOP)
    until(game, "the workshop boxes")
    game.move(*BOXES_PEARL_RING)
    time.sleep(1)
    game.shot("60-workshop-boxes-with-a-price")
    left, top, right, bottom = BOXES_PRICE
    if not game.golden(game.grab(), top, bottom, left, right):
        raise Failure("the workshop boxes show no price")
    game.click(*BOXES_BACK)
    until(game, "the workshop")
    game.click(*WORKSHOP_BACK)
    until(game, "the store")
    game.shot("61-store-after-the-workshop")
    game.click(*STORE["play"])
    game.wait(lambda: all(near(game.grab().at(*at), ROOM_CASE, 12) for at in ROOM_CASE_POINTS), 15, "the room")


def golden_button(colour):
    r, g, b = colour
    return r > 150 and g > 130 and r > b + 50


def answer_rows(frame):
    """The customer screen's answer rows that show a button, top first (with
    the picker up the first row stands empty)."""
    return [at for at in CUSTOMER_ANSWERS if golden_button(frame.at(150, at[1]))]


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
        kind = game.dialog(frame)
        if kind == "tutorial" and not sold:
            # She asks for a piece: the first customer's tutorial over her.
            game.shot("42-first-customer-tutorial")
            game.close(frame)
            continue
        if kind is not None:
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
        rows = answer_rows(frame)
        if offered < 3 and hue_class(frame.at(*PICKER_GEM)) == 0:
            offered += 1
            step(game, CUSTOMER_ICONS[0], None, 1.5)
            if not sold:
                sold = 1
                game.shot("43-piece-offered-and-sold")
            continue
        if golden_button(frame.at(CUSTOMER_GOODBYE[0] - 60, CUSTOMER_GOODBYE[1])):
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
                game.click(*LOCAL_MENU_CONTINUE)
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
    trade(game)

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
            game.shot("71-game-over")
            break
        if kind == "plain" and 0 < width < 180 and colour == "gold":
            tries += 1
            game.shot(f"70-try-again-{tries}")
        game.close(frame)
    if not made:
        raise Failure("no message of the jewel made came before the first level was won")
    if tries != 2:
        raise Failure(f"{tries} times try again before game over, not 2")
    game.close(frame)
    time.sleep(2)
    game.shot("72-store-after-game-over")
    game.key("Escape")
    time.sleep(2.5)
    if game.process.poll() is not None:
        raise Failure("the game ended at Escape in the store")
    game.shot("73-main-menu-after-escape-in-the-store")
    game.click(*MENU["quit"])
    try:
        status = game.process.wait(10)
    except subprocess.TimeoutExpired:
        raise Failure("the game did not end at the main menu's Quit")
    if status != 0:
        raise Failure(f"the game ended with {status}")


def main():
    out, build = arguments("window_road.py")
    game = Game(build, out)
    run(game, lambda: (game.start(), road(game)), "road failed:")
    print("the road is done; screenshots in", out)


if __name__ == "__main__":
    main()
