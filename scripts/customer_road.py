#!/usr/bin/env python3
"""Screenshots of a customer's visit in a dressed store.

    scripts/customer_road.py <out folder> [build folder]

The game runs once to the store, where it writes its first player; that
player is then given a name, the marble floor, the chandeliers and both
cabinets, four pieces in stock, and the first customer waiting with her
greeting. The game runs again into the store, opens the customer screen
(where the first customer's tutorial comes over her and is closed), looks
at the store behind her page, asks what she wants, looks at a piece
in the picker and at the last one by the screen's right edge, offers her
the ruby ring, sees the verdict, the sale and her goodbye, and the sale
summary, whose "Done" leads back to the store.
Needs what scripts/window_road.py needs; exits with 1 when a step does not
come within its time.
"""
import html
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dressed_store as dressed  # noqa: E402
import road_driver as road  # noqa: E402

BOUGHT = ("u1", "u3", "u6", "u7")
STOCK = ("s2j1", "s1j1", "s1j2", "s1j3")
CUSTOMERS = (95, 588)              # the store's door to the customer screen
ABOUT = (72, 464)


# What was said on Hazel's first visit, as the game keeps it: her page shows it.
EARLIER = (("Hazel Brook", "Good day! I am Hazel Brook, from the bakery across the square. What a lovely store!"),
           (road.NAME, "What are you looking for, Hazel Brook?"),
           ("Hazel Brook", "Something for my sister's birthday: earrings, perhaps, and nothing too dear."),
           (road.NAME, "Perhaps the earrings with pearls will please you?"),
           ("Hazel Brook", "They are lovely, but a little too dear for me today."),
           ("", "She leaves with a smile and a promise to come back."))


def history():
    lines = []
    for name, said in EARLIER:
        if not name:
            lines.append(f"<F c=666666 s=12 n=TIMESI.TTF>{said}</F><BR>")
        else:
            colour = "c=444a70" if name == road.NAME else "c=6b6b6b"
            lines.append(f"<F {colour} s=12 n=TIMES.TTF> {name}: {said}</F><BR>")
    return html.escape("".join(lines), quote=True)


def stock_and_customer(text):
    """Four pieces in stock; Hazel has been here before, her talk kept, and
    comes back to her greeting."""
    stock = ",".join(STOCK)
    text, found = re.subn(r'<MyJewelry Jewelry="[^"]*"', f'<MyJewelry Jewelry="{stock}"', text)
    if not found:
        raise road.Failure("the first player has no stock to fill")
    hazel = ('<Client iSavedId="hazel" iName="Hazel Brook" iNextPoint="COMMON.hello" iRespect="60" iRich="700" '
             f'iVisits="1" iHistory="{history()}"/>')
    text, found = re.subn(r'<Clients Visitors="[^"]*"\s*/>', f'<Clients Visitors="hazel">{hazel}</Clients>', text)
    if not found:
        raise road.Failure("the first player has no customers' records to fill")
    return text


def visit(game):
    game.shot("60-store")
    game.click(*CUSTOMERS)
    time.sleep(0.15)
    game.shot("61-customer-panel-sliding-up")
    time.sleep(2)
    frame = game.grab()
    if game.dialog(frame) == "tutorial":
        # She asks for a piece: a player's first customer brings the page
        # that tells how to offer one.
        game.shot("62-first-customer-tutorial")
        game.close(frame)
    game.shot("62-customer-greets")
    # Her page: the panel goes down and the dressed store shows behind it.
    road.step(game, ABOUT, "62-dressed-store-behind-her-page", 2)
    game.key("Escape")
    time.sleep(2)
    # With the picker up, her second answer stands on the third row.
    road.step(game, road.CUSTOMER_ANSWERS[2], "63-an-answer", 2.5)
    game.move(*road.CUSTOMER_ICONS[1])  # the pointer rests on the ring: its tooltip
    time.sleep(2)
    game.shot("64-picker-tooltip")
    game.move(*road.CUSTOMER_ICONS[3])  # the last icon's tooltip stays on the screen
    time.sleep(2)
    game.shot("64-picker-tooltip-fourth-icon")
    # The verdict comes a frame after the offer, the sale a frame later and
    # her thanks ten frames on: one shot shows them in the talk.
    road.step(game, road.CUSTOMER_ICONS[1], "65-verdict-and-sale", 1.5)
    road.step(game, road.CUSTOMER_ANSWERS[0], None, 2.5)
    game.shot("66-goodbye")
    road.step(game, road.CUSTOMER_GOODBYE, None, 2)
    game.shot("67-sold")
    road.close_sale_summary(game)
    game.shot("68-back-in-the-store")
    road.quit_from_store(game)


if __name__ == "__main__":
    dressed.run("customer_road.py", visit, BOUGHT, stock_and_customer)
