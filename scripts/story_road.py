#!/usr/bin/env python3
"""A new player takes the demo's customers through their whole stories, in
a real window.

    scripts/story_road.py <out folder> [build folder]

The player is named in the name entry; the automatic player wins the
levels (ORBANTA_AUTOPLAY=1), and every customer who comes in is served by
hand on the customer screen, until each of the five has had a visit at the
closing part of her story, where she only looks in. On the way the player
sells a customer the piece she asks for, a favourite she did not ask for,
two pieces in one visit (after "May I show you something else?"), offers a
wrong piece, says "I am afraid I have nothing like that today.", and leaves
two talks for the menu (Escape), which the customer takes up at her next
coming after the game was quit and started again. The money of the sales
buys the upgrades the Duchess waits for.

What the script knows it reads from the game: the profiles file the game
writes (who came, her part of the story, what she bought, the stock, the
money) and the demo data's customers, scripts and texts. Who stands at the
counter it tells by her portrait. After every visit it holds the lines
her record keeps against her script: the greeting of the part she is in,
a wish for a favourite she has not bought, and the part her sales lead
her to; and the game's log must hold no error. A visit that breaks any of
these, a crash or a customer who can never come back to her closing part
ends the run with 1, with the screenshot of the moment, the record and
the log in the out folder (failure.png, failure-profile.xml,
failure-log.html).

Screenshots of the key moments go to the out folder, numbered in their
order: each sale, the talks taken up after the menu, the Duchess joining
the Duke, and each closing part ("closing-<customer>"). Needs what
scripts/window_road.py needs; takes about an hour.
"""
import html
import os
import re
import sys
import time
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import road_driver as road  # noqa: E402
from closing_screens import GAME_OVER_STORE, STATISTIC_CONTINUE, keep, room_at_rest  # noqa: E402
from window_road import (CUSTOMER_MENU, CUSTOMER_MENU_FACE, QUESTION_BUY, ROOM_CUSTOMERS, ROOM_STORE,  # noqa: E402
                         STORY_NEXT, STORY_START, TALK_PAGE, TALK_PAGE_POINT, UPGRADES_BACK, golden_button, until)

SCRIPTS = os.path.join(road.DATA_SOURCE, "INTERFACE", "SCRIPTS")
UPGRADES_DOWN, UPGRADES_BUY = road.place("upgrade.xml", "btnDown"), road.place("upgrade.xml", "btnBuy")
UPGRADE_ROWS = [road.place("upgrade.xml", f"cbUpgrade{i}") for i in range(3)]
CLOSE_BUTTON_FACE = (road.CUSTOMER_GOODBYE[0] - 60, road.CUSTOMER_GOODBYE[1])  # "Goodbye" or "Continue"
PICKER_BACK = (road.CUSTOMER_ICONS[0][0] - 26, road.CUSTOMER_ICONS[0][1])  # the first icon's rim, on its left
ICON_BACK = (182, 164, 126)
COAT = (55, 348)  # the coat in the customer's portrait
# The upgrades the store buys for the Duchess, cheapest first: four of the
# eleven are the 30 percent she waits for.
UPGRADES_WANTED = ("u4", "u5", "u1", "u10")
STORE_COMPLETE = 4
# The answer each intent clicks on an entry of the demo scripts: the offer
# of a piece stands first (the picker), then the customer's topics.
ANSWER = {"ask": 1, "look": 1, "nothing_like": 1, "nothing": 1, "more": 1, "tale": 2, "ask_gems": 2,
          "lecture_more": 2, "call": 2, "flatter": 2, "welcome": 0, "glad": 0, "discount": 0}
MINUTES = 75  # the run gives up after this long
TALK_KEPT = 1096  # the characters of a talk a customer's record keeps


# --- what the demo data says ---------------------------------------------------

def _xml(path):
    return ElementTree.parse(path).getroot()


class Customer:
    def __init__(self, element):
        a = element.attrib
        self.id, self.name, self.script = a["ID"], a["Name"], a["Script"]
        self.favourites = [f for f in a.get("Favorites", "").split(",") if f]
        self.rich = int(a.get("Rich", 0))
        number = lambda key: int(a.get(key, -1))  # noqa: E731
        self.min_level, self.min_jewelry, self.max_come = number("MinLevel"), number("MinJewelry"), number("MaxCome")
        self.min_buy, self.store_compete = number("MinBuy"), int(a.get("StoreCompete", 0))
        self.after = [x for x in a.get("After", "").split(",") if x]
        self.entries = parse_script(os.path.join(SCRIPTS, self.script))
        # The parts of her story, one for each piece she buys, then DONE.
        self.parts = [b for b in self.entries_blocks() if b not in ("COMMON", "HAVE_PURPOSE") and
                      (b, "greet") in self.entries] or ["TALK"]

    def entries_blocks(self):
        seen = []
        for block, _ in self.entries:
            if block not in seen:
                seen.append(block)
        return seen

    def part_after(self, purchases):
        return self.parts[min(purchases, len(self.parts) - 1)]


def parse_script(path):
    """{(block, entry): text key} of a dialogue script."""
    entries, block, entry = {}, None, None
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            line = line.split("//", 1)[0].strip()
            if line.startswith("@"):
                block = line[1:].strip()
            elif line.startswith("#"):
                entry = line[1:].strip()
                entries[(block, entry)] = None
            elif line and not line.startswith("*") and entry and entries.get((block, entry)) is None:
                entries[(block, entry)] = line.split("=>", 1)[0].strip()
    return entries


CUSTOMERS = {c.id: c for c in (Customer(e) for e in _xml(os.path.join(SCRIPTS, "clients.xml")).iter("Client"))}
WORDS = {row.get("Key"): row.get("Value") for row in _xml(os.path.join(SCRIPTS, "dict2.xml")).iter("Row")}
_jewelry = _xml(os.path.join(road.DATA_SOURCE, "INTERFACE", "jewelry.xml"))
JEWELS = {j.get("ID"): j.attrib for j in _jewelry.iter("Jewelry")}
TYPE_WORD = {t.get("ID"): t.get("a") for t in _jewelry.iter("Type")}
GEM_WORD = {g.get("ID"): g.get("t") for g in _jewelry.iter("Gem")}
UPGRADE_IDS = [u.get("ID") for u in _xml(os.path.join(road.DATA_SOURCE, "INTERFACE", "upgrades_data.xml")).iter("Upgrade")]
UPGRADE_PRICE = {u.get("ID"): int(u.get("Price")) for u in
                 _xml(os.path.join(road.DATA_SOURCE, "INTERFACE", "upgrades_data.xml")).iter("Upgrade")}
# The coat colour of each portrait (the content tool's lists) as the
# screen shows it, a little lighter.
PORTRAITS = {}
with open(os.path.join(road.DATA_SOURCE, "INTERFACE", "pictures.txt"), encoding="utf-8") as _lines:
    for _line in _lines:
        _words = _line.split()
        if len(_words) > 2 and _words[0] == "portrait":
            _coat = dict(w.split("=", 1) for w in _words[4:] if "=" in w)["coat"]
            PORTRAITS[_words[1]] = tuple(min(255, int(_coat[i:i + 2], 16) * 108 // 100) for i in (0, 2, 4))
AVATARS = {e.get("Avatar"): e.get("ID") for e in _xml(os.path.join(SCRIPTS, "clients.xml")).iter("Client")}


def price(jewel):
    return int(JEWELS[jewel]["Price"])


def gems(jewel):
    return JEWELS[jewel]["Gems"].split(",")


def pattern(key, customer):
    """A regular expression for a text of the script dictionary as said:
    each choice of words one of its wordings, the speakers' names put in,
    the names of pieces and prices any words."""
    text = html.unescape(WORDS.get(key, key))
    out, i = "", 0
    while i < len(text):
        c = text[i]
        if c == "(" and ")" in text[i + 1:]:
            end = text.index(")", i)
            out += "(?:" + "|".join(re.escape(w) for w in text[i + 1:end].split("|") if w) + ")"
            i = end + 1
        elif c == "&":
            kind = re.match(r"&([a-z]+)(\[[^\]]*\])?", text[i:])
            out += {"player": re.escape(road.NAME), "client": re.escape(customer.name)}.get(kind.group(1), ".*?")
            i += len(kind.group(0))
        else:
            out += re.escape(c)
            i += 1
    return out


# --- what the game wrote -----------------------------------------------------------

class Profile:
    """The player's profile as the game saved it last."""

    def __init__(self, text):
        self.text = text
        p = ElementTree.fromstring(text).find("Profile")
        self.money = int(p.get("iMoney"))
        clients = p.find("Clients")
        self.visited = [x for x in clients.get("Visitors", "").split(",") if x]
        self.left_today = [x for x in clients.get("LeftToday", "").split(",") if x]
        self.records = {c.get("iSavedId"): c.attrib for c in clients.iter("Client")}
        self.stock = [x for x in p.find("MyJewelry").get("Jewelry", "").split(",") if x]
        self.bought_upgrades = {u.get("ID") for u in p.iter("Upgrade") if u.get("P") == "1"}
        self.won = sum(1 for level in p.find("Progress").iter("L") if level.get("Re") == "1")
        self.complete = int(p.get("iGameCompleteState"))

    def record(self, who):
        return self.records.get(who, {})

    def bought(self, who):
        return [x for x in self.record(who).get("iJewelry", "").split(",") if x]

    def purchases(self, who):
        return int(self.record(who).get("iBuyCount", 0))

    def visits(self, who):
        return int(self.record(who).get("iVisits", 0))

    def may_come(self, who):
        """Whether the customer may come, as the game judges it."""
        c, r = CUSTOMERS[who], self.record(who)
        if c.max_come != -1 and self.visits(who) >= c.max_come and not (
                c.min_buy != -1 and self.purchases(who) < c.min_buy):
            return False
        if 100 * len(self.bought_upgrades) // len(UPGRADE_IDS) < c.store_compete:
            return False
        if c.min_jewelry != -1 and len(self.stock) < c.min_jewelry:
            return False
        min_level = int(r.get("iMinLevel", c.min_level))
        if min_level != -1 and self.won < min_level:
            return False
        return all(x in self.visited for x in c.after)

    def wish(self, who):
        """The favourite her next visit talks about: the next one she has not
        bought, the same one when she takes up a talk."""
        c, r = CUSTOMERS[who], self.record(who)
        bought, favourites = self.bought(who), c.favourites
        i = int(r.get("iLastFavorite", -1)) + (0 if r.get("iSavedPoint") else 1)
        i = i if 0 <= i < len(favourites) else 0
        wish = None
        while i < len(favourites):
            wish = favourites[i]
            if wish not in bought or i == len(favourites) - 1:
                break
            i += 1
        if wish in bought:
            wish = next((f for f in favourites if f not in bought), wish)
        return wish

    def part(self, who):
        """The part of her story she is in: where her next visit starts."""
        r = self.record(who)
        point = r.get("iSavedPoint") or r.get("iNextPoint")
        return point.split(".")[0] if point else CUSTOMERS[who].parts[0]


def saved_profile(game):
    return Profile(road.saved_profiles(game))


def talk_lines(record):
    """The lines of a customer's record, oldest first, without markup."""
    said = re.sub(r"<[^>]*>", "", record.get("iHistory", "").replace("<BR>", "\n"))
    return [html.unescape(line).strip() for line in said.split("\n") if line.strip()]


def log_errors(game):
    path = game.log_path()
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8", errors="replace") as f:
        return [re.sub(r"<[^>]*>", "", line).strip() for line in f if "Error:" in line]


# --- the road -------------------------------------------------------------------------

class Fault(road.Failure):
    pass


class Road:
    def __init__(self, game):
        self.game = game
        self.started = time.time()
        self.numbered = 0
        self.closing = {}          # customer: the screenshot of her closing part
        self.done = set()          # the orders served: "asked", "favourite", "two", "wrong", "nothing", "menu"
        self.menu_left = None      # the customer whose talk waits after the menu
        self.left = {}             # her lines, place and script when she left
        self.called = False        # the Duke has called the Duchess in
        # The faults seen, as (text, customer, day): one about where a
        # customer's next visit starts waits for that visit, or a day.
        self.faults = []
        self.paths = {c: [] for c in CUSTOMERS}
        self.errors_seen = 0
        self.restarts = 0

    # --- screenshots and checks ---
    def shot(self, name, frame=None):
        self.numbered += 1
        name = f"{self.numbered:03d}-{name}"
        if frame is not None:
            keep(self.game, frame, name)
        else:
            self.game.shot(name)
        return os.path.join(self.game.out, name + ".png")

    def say(self, text):
        print(f"[{(time.time() - self.started) / 60:5.1f} min] {text}", flush=True)

    def check_log(self):
        errors = log_errors(self.game)
        if len(errors) > self.errors_seen:
            raise Fault("the game's log has error lines: " + " | ".join(errors[self.errors_seen:]))

    def profile(self):
        return saved_profile(self.game)

    # --- the levels ---
    def new_player(self):
        game = self.game
        game.start()
        time.sleep(2)
        game.key("Return")
        game.wait_dialog(40, "the name entry")
        game.type(road.NAME, delay=60)
        time.sleep(0.5)
        self.shot("name-entry")
        game.key("Return")
        time.sleep(4)
        self.shot("store-of-the-new-player")
        road.step(game, road.STORE["play"], None, 2)
        for _ in range(3):
            road.step(game, STORY_NEXT)
        game.click(*STORY_START)
        self.wait_room()

    def wait_room(self, seconds=30):
        self.game.wait(lambda: room_at_rest(self.game.grab()), seconds, "the room")

    def at_room(self):
        """Waits for the room to stand still; a customer whom the door bell
        brought in first is served."""
        game = self.game
        while True:
            game.wait(lambda: room_at_rest(game.grab()) or self.talk_up(game.grab()), 30, "the room")
            if room_at_rest(game.grab()):
                return
            self.visit()

    def play_level(self):
        """Escape in the room plays the first level not won; the automatic
        player plays it while the dialogs on the way are closed, a lost one
        is played again, and "Game over" leads back through the store.
        Returns at the won level's statistics, which lead to the room."""
        game = self.game
        before = self.profile().won
        self.at_room()
        game.key("Escape")
        started = time.time()
        for frame, kind in game.watch(600, f"level {before + 1} won"):
            if kind is None:
                if room_at_rest(frame) and time.time() - started > 8:
                    game.key("Escape")  # the room took no key while it came in
                    started = time.time()
                time.sleep(1)
                continue
            colour, _ = game.heading(frame)
            if kind == "plain" and colour == "red":
                self.shot("game-over", frame)
                game.click(*GAME_OVER_STORE)
                until(game, "the store", 2)
                game.click(*road.STORE["play"])
                self.wait_room()
                game.key("Escape")
                continue
            if kind == "plain" and game.golden(frame, *road.STATISTIC_HEADING) and self.profile().won > before:
                break
            game.close(frame)
        self.check_log()
        game.click(*STATISTIC_CONTINUE)
        won = self.profile().won
        self.say(f"level {won} won ({self.profile().stock})")
        return won

    # --- who comes ---
    def who(self, frame):
        """The customer whose portrait shows."""
        colour = frame.at(*COAT)
        best = min(PORTRAITS, key=lambda a: sum((x - y) ** 2 for x, y in zip(colour, PORTRAITS[a])))
        return AVATARS[best]

    def wanted(self, p, who):
        """Whether a visit of the customer today moves her story or an order
        on: a first visit, a talk to take up, a piece for her in stock, the
        Duchess to call in, or her closing part not yet seen."""
        if who in self.closing:
            return False
        r = p.record(who)
        if not r or r.get("iSavedPoint") or p.part(who) == "DONE":
            return True
        if who == "anselm" and "verena" in self.closing and not self.called:
            return True
        return bool(self.pieces_for(p, who))

    def pieces_for(self, p, who):
        """The pieces in stock she may buy for one of her wishes: a piece her
        wish line fits or a favourite she has not bought, within her
        budget, that no other customer's story waits for."""
        c = CUSTOMERS[who]
        bought = p.bought(who)
        held = {f for o, oc in CUSTOMERS.items() if o != who for f in oc.favourites if f not in p.bought(o)}
        return [x for x in dict.fromkeys(p.stock) if x not in held and
                any(self.fits(p, who, wish, x) for wish in c.favourites if wish not in bought)]

    def fits(self, p, who, wish, piece):
        """Whether the customer who wishes for `wish` takes `piece`: her wish
        line names what she insists on (type, stones, price), and a
        favourite within her price is taken for anything."""
        c = CUSTOMERS[who]
        if price(piece) > int(p.record(who).get("iRich", c.rich)):
            return False
        key = c.entries.get((p.part(who), "wish")) or c.entries.get(("TALK", "wish"))
        text = WORDS.get(key, "")
        if piece in c.favourites and piece not in p.bought(who):
            return price(piece) <= price(wish)
        if "&t[" in text and JEWELS[piece]["Type"] != JEWELS[wish]["Type"]:
            return False
        if "&g[" in text and gems(wish)[0] not in gems(piece):
            return False
        low = re.search(r"&ph?\[-1,(\w+)\]", text)
        return price(piece) <= price(wish) and not (low and price(piece) < price(low.group(1)))

    # --- a day: the customers after a won level ---
    def waiting(self, p):
        """The customers who may still come today and are wanted; one whose
        talk waits after the menu comes after the game starts again."""
        return [c for c in CUSTOMERS if p.may_come(c) and c not in p.left_today and c != self.menu_left
                and self.wanted(p, c)]

    def day(self, won):
        """Serves the day's customers while one waits whose story a visit
        moves on; with nobody such, Escape plays on at once, which keeps the
        door shut."""
        p = self.profile()
        self.check_unreachable(p)
        waiting = self.waiting(p)
        self.say(f"day {won}: waiting for {waiting or 'nobody'}")
        bell = True
        # A talk left for the menu ends the day's visits: she comes back
        # after the game is quit and started again.
        while waiting and not self.menu_left:
            if not self.customer_comes(bell):
                break
            bell = False
            self.visit()
            waiting = self.waiting(self.profile())
        self.check_unreachable(self.profile())
        if self.faults and all(who is None or day < won for _, who, day in self.faults):
            raise Fault("\n".join(text for text, _, _ in self.faults))

    def fault(self, text, watch=None):
        if all(text != seen for seen, _, _ in self.faults):
            self.say("fault: " + text)
            self.faults.append((text, watch, self.profile().won))

    def customer_comes(self, bell):
        """The door bell's customer, or the one "Customers" calls in; False
        when nobody comes."""
        game = self.game
        here = lambda: self.talk_up(game.grab()) or game.dialog(game.grab()) == "tutorial"  # noqa: E731
        game.wait(lambda: here() or room_at_rest(game.grab()), 30, "the room or a customer")
        if here():
            return True
        if bell:
            try:
                game.wait(here, 8, "the door bell")
                return True
            except road.Failure:
                pass
        game.click(*ROOM_CUSTOMERS)
        try:
            game.wait(here, 10, "a customer")
        except road.Failure:
            self.say("nobody comes")
            return False
        return True

    @staticmethod
    def talk_up(frame):
        return road.near(frame.at(*TALK_PAGE_POINT), TALK_PAGE, 12)

    def settle(self):
        """Waits until the customer screen stands still: her answers up and
        "Menu" usable, or "Continue"/"Goodbye" waiting, or the visit over.
        Returns (frame, state): state "pause", "talk" or "gone"."""
        game = self.game
        last, same = None, 0
        end = time.time() + 40
        while time.time() < end:
            frame = game.grab()
            if game.dialog(frame) == "tutorial":
                # The first customer who asks for a piece brings the page
                # that tells how to offer one.
                self.shot("first-customer-tutorial", frame)
                game.close(frame)
                continue
            if not self.talk_up(frame):
                state = "gone"
            elif golden_button(frame.at(*CLOSE_BUTTON_FACE)):
                state = "pause"
            elif golden_button(frame.at(CUSTOMER_MENU_FACE, CUSTOMER_MENU[1])):
                state = "talk"
            else:
                state = None
            same = same + 1 if state is not None and state == last else 0
            last = state
            if same >= (3 if state == "gone" else 1):
                return frame, state
            time.sleep(0.4)
        raise road.Failure("the customer screen did not come to rest within 40 s")

    @staticmethod
    def picker_up(frame):
        return road.near(frame.at(*PICKER_BACK), ICON_BACK, 20)

    def answer(self, frame, intent):
        """Clicks an answer: with the picker up the first answer makes way
        for it and the other two trade places."""
        k = ANSWER[intent]
        row = ({1: 2, 2: 1} if self.picker_up(frame) else {0: 0, 1: 1, 2: 2}).get(k)
        at = road.CUSTOMER_ANSWERS[row] if row is not None else None
        if not at or not golden_button(frame.at(150, at[1])):
            raise road.Failure(f"no answer to click for \"{intent}\" (answer {k}, row {row}, the picker "
                               f"{'up' if self.picker_up(frame) else 'down'})")
        self.game.click(*at)
        self.game.move(400, 120)
        time.sleep(0.6)

    def offer(self, piece, stock):
        """Clicks the piece in the picker, which lists the stock in its order:
        the wheel turns the picker back to its start, then on until the
        piece stands in view."""
        game = self.game
        index = stock.index(piece)
        game.move(*road.CUSTOMER_ICONS[1])
        for _ in range(len(stock)):
            game.click(*road.CUSTOMER_ICONS[1], button=5)
        time.sleep(0.3)
        for _ in range(max(0, index - 3)):
            game.click(*road.CUSTOMER_ICONS[1], button=4)
            time.sleep(0.15)
        slot = min(index, 3)
        game.move(*road.CUSTOMER_ICONS[slot])
        time.sleep(2)  # the piece's tooltip
        self.shot(f"offer-{piece}")
        game.click(*road.CUSTOMER_ICONS[slot])
        game.move(400, 120)
        time.sleep(0.6)

    # --- a visit ---
    def pieces_now(self, p, who, wish):
        return [x for x in self.pieces_for(p, who) if self.fits(p, who, wish, x)]

    def plan(self, p, who):
        """What the player does in this visit, as a list of intents: answers
        by name, ("sell", piece), ("wrong", piece) and "menu"."""
        part, r, wish = p.part(who), p.record(who), p.wish(who)
        selling = self.selling(p, who, wish) or ["look", "nothing_like"]
        if part == "DONE":
            return ["glad"]
        if r.get("iSavedPoint"):
            # The talk taken up where the menu left it: at her wish, or in
            # the Professor's lecture.
            entry = r["iSavedPoint"].split(".")[-1]
            if entry == "lecture":
                return ["lecture_more"] + selling
            if entry in ("intro", "greet"):
                return ["ask"] + selling
            if entry == "wish":
                return selling
            return ["nothing"]
        if not r:
            if who == "hazel" and "menu" not in self.done:
                return ["ask", "menu"]
            if who == "quill":
                return ["ask_gems", "menu"]
            if who == "captain":
                return ["tale"] + selling
        if who == "anselm" and "verena" in self.closing and not self.called:
            return ["call", "glad"]
        return ["flatter" if who == "verena" else "ask"] + selling

    def selling(self, p, who, wish):
        """The offers of a visit once she has told her wish: two pieces at
        once where she takes them (a favourite she did not ask for, then the
        one she asked for), a wrong piece before the right one once, else
        the piece she asks for or a favourite."""
        c = CUSTOMERS[who]
        pieces = self.pieces_now(p, who, wish)
        favourites = [x for x in pieces if x in c.favourites and x != wish]
        asked = [x for x in pieces if x not in favourites]
        if not pieces:
            return []
        if who == "hazel" and "two" not in self.done:
            # She takes two pieces in one visit once two of her favourites
            # are in stock; till then she hears there is nothing like it.
            if favourites and asked:
                return [("sell", favourites[0]), "more", ("sell", asked[0]), "welcome"]
            if len(set(c.favourites) - set(p.bought(who))) >= 2:
                return []
        steps = []
        wrong = [x for x in p.stock if x not in c.favourites and JEWELS[x]["Type"] != JEWELS[wish]["Type"]]
        if who == "hazel" and "wrong" not in self.done and wrong:
            steps.append(("wrong", wrong[0]))
        steps.append(("sell", (asked or favourites)[0]))
        return steps + (["welcome"] if who == "hazel" else [])

    def visit(self):
        game = self.game
        frame, state = self.settle()
        if state == "gone":
            return
        who = self.who(frame)
        c = CUSTOMERS[who]
        p = self.profile()
        before = dict(p.record(who))
        part, wish = p.part(who), p.wish(who)
        plan = self.plan(p, who)
        self.say(f"{c.name}: part {part}, wish {wish}, stock {p.stock}, plan {plan}")
        stock = list(p.stock)
        if before.get("iSavedPoint"):
            self.shot(f"{who}-talk-taken-up", frame)
        elif part == "DONE" and who not in self.closing:
            self.closing[who] = self.shot(f"closing-{who}", frame)
        elif not before:
            self.shot(f"{who}-first-visit", frame)
        offered, tries, sold, called = None, 0, [], False
        while True:
            if offered:
                # The verdict on the offered piece: sold, refused (she asks
                # for something else), or its price haggled about.
                if self.profile().stock.count(offered) < stock.count(offered):
                    stock.remove(offered)
                    sold.append(offered)
                    self.shot(f"{who}-buys-{offered}", frame)
                    kind, _ = plan.pop(0)
                    if kind == "wrong":
                        self.fault(f"{c.name} bought {offered}, a piece she did not ask for")
                    self.done.add("favourite" if offered in c.favourites and offered != wish else "asked")
                    if len(sold) == 2:
                        self.done.add("two")
                    offered = None
                elif plan[0][0] == "wrong":
                    self.shot(f"{who}-refuses-{offered}", frame)
                    plan.pop(0)
                    self.done.add("wrong")
                    offered = None
                elif state == "talk" and not self.picker_up(frame):
                    self.shot(f"{who}-haggles", frame)
                    self.answer(frame, "discount")
                    frame, state = self.settle()
                    continue
                elif state == "talk" and tries < 2:
                    tries += 1
                    self.offer(offered, stock)
                    frame, state = self.settle()
                    continue
                else:
                    raise road.Failure(f"{c.name} did not buy {offered}")
            if state == "gone":
                break
            if state == "pause":
                game.click(*road.CUSTOMER_GOODBYE)
                game.move(400, 120)
                time.sleep(0.6)
            elif not plan:
                raise road.Failure(f"{c.name} waits for an answer past the plan")
            elif plan[0] == "menu":
                plan.pop(0)
                self.shot(f"{who}-talk-left-for-the-menu", frame)
                game.key("Escape")
                self.menu_left = who
                self.done.add("menu")
            elif isinstance(plan[0], tuple):
                offered, tries = plan[0][1], 0
                self.offer(offered, stock)
            else:
                intent = plan.pop(0)
                if intent == "nothing_like":
                    self.done.add("nothing")
                    self.shot(f"{who}-nothing-like-that", frame)
                self.answer(frame, intent)
                if intent == "call":
                    called = self.called = True
                    frame, state = self.settle()
                    self.shot("duchess-joins-the-duke", frame)
                    continue
            frame, state = self.settle()
        self.after_visit(who, before, part, wish, sold, called)

    def after_visit(self, who, before, part, wish, sold, called):
        """Back in the room (through the sale summary after a sale): holds
        what the visit left in her record against her script."""
        game = self.game
        if sold:
            self.shot(f"{who}-sale-summary", game.wait_dialog(20, "the sale summary"))
            road.close_sale_summary(game)
            if self.profile().complete == 2 and game.dialog(game.grab()):
                # After the Duchess's necklace every sale ends in the final
                # sale's page, whose Escape leads to the store ("Done" would
                # end the game).
                self.shot("final-sale")
                game.key("Escape")
                until(game, "the store", 1.5)
                game.click(*road.STORE["play"])
        game.wait(lambda: room_at_rest(game.grab()) or self.talk_up(game.grab()), 30, "the room")
        p = self.profile()
        c = CUSTOMERS[who]
        after = p.record(who)
        lines = talk_lines(after)
        said = [x.split(": ", 1)[1] for x in lines if x.startswith(c.name + ": ")]
        resumed, left = bool(before.get("iSavedPoint")), bool(after.get("iSavedPoint"))
        self.paths[who].append(f"day {p.won}, {part}{', talk taken up' if resumed else ''}: " +
                               (f"bought {', '.join(sold)}" if sold else "no sale") +
                               (", left for the menu" if left else "") + (", called the Duchess" if called else ""))
        # A fault about where her next visit would start has had that visit.
        self.faults = [(text, None if watch == who else watch, day) for text, watch, day in self.faults]
        problems, later = [], []
        if resumed:
            problems += self.taken_up(who, after)
        elif not called and said and len(after.get("iHistory", "")) < 1000:
            # The greeting of her part, or her introduction on a first visit.
            place = ("COMMON", "hello") if not before else (c.part_after(int(before.get("iBuyCount", 0))), "greet")
            if not re.fullmatch(pattern(c.entries[place], c), said[0]):
                problems.append(f"her first line \"{said[0]}\" is not {'.'.join(place)} "
                                f"(\"{WORDS.get(c.entries[place])}\")")
        if not called:
            problems += self.wish_told(who, said, wish, before)
        if left:
            self.left[who] = (lines, after["iSavedPoint"], after.get("iScript") or c.script)
        else:
            # Where her next visit starts: the greeting of the part she is
            # in; the Duchess called in keeps hers.
            for whom in (who, "verena") if called else (who,):
                expected = CUSTOMERS[whom].part_after(p.purchases(whom)) + ".greet"
                if p.record(whom).get("iNextPoint") != expected:
                    later.append(f"the next visit of {CUSTOMERS[whom].name} starts at "
                                 f"\"{p.record(whom).get('iNextPoint')}\", not at {expected}")
        self.check_log()
        # The talk of a visit the Duchess took over is on her record.
        talk = p.record("verena") if called else after
        for found, watch in ((problems, None), (later, who)):
            if found:
                shown = ", ".join(f"{k}={v}" for k, v in after.items() if k != "iHistory")
                self.fault(f"{c.name}, day {p.won}: " + "; ".join(found) + f"\n  the talk: {talk_lines(talk)}"
                           f"\n  the record of {c.name}: {shown}", watch)

    def taken_up(self, who, record):
        """A talk taken up after the menu: the earlier lines on her page,
        then the very line she stood at. A record keeps only the newest
        lines of a talk, so the oldest may have made way for the new ones."""
        earlier, point, script = self.left.pop(who)
        c = CUSTOMERS[who]
        lines = talk_lines(record)
        block, entry = point.split(".", 1)
        key = parse_script(os.path.join(SCRIPTS, script)).get((block, entry))
        dropped = next((k for k in range(len(earlier) + 1) if lines[:len(earlier) - k] == earlier[k:]), None)
        if dropped is None or dropped and len(record.get("iHistory", "")) < TALK_KEPT - 300:
            return [f"the earlier lines {earlier} are not on her page: {lines}"]
        following = lines[len(earlier) - dropped:]
        if not following or not re.fullmatch(re.escape(c.name) + ": " + pattern(key, c), following[0]):
            return [f"she did not come back to the line {point} (\"{WORDS.get(key)}\") but to {following[:1]}"]
        return []

    def wish_told(self, who, said, wish, before):
        """Her wish names the favourite she has not bought."""
        c = CUSTOMERS[who]
        bought = [x for x in before.get("iJewelry", "").split(",") if x]
        problems = []
        for text in said:
            for (block, entry), key in c.entries.items():
                if entry != "wish" or not key or not re.fullmatch(pattern(key, c), text):
                    continue
                words = [w for mark, w in (("&t[", TYPE_WORD[JEWELS[wish]["Type"]]), ("&g[", GEM_WORD[gems(wish)[0]]))
                         if mark in WORDS[key]]
                if not all(w in text for w in words):
                    problems.append(f"her wish \"{text}\" does not name {wish} ({', '.join(words)})")
                if wish in bought and set(c.favourites) - set(bought):
                    problems.append(f"she wishes for {wish}, which she owns")
        return problems

    def check_unreachable(self, p):
        """A customer at her closing part who can never come again."""
        for who, c in CUSTOMERS.items():
            if who in self.closing or p.part(who) != "DONE":
                continue
            if c.max_come != -1 and p.visits(who) >= c.max_come and p.purchases(who) >= c.min_buy:
                self.fault(f"{c.name} has reached the closing part of her story ({p.record(who).get('iNextPoint')}) "
                           f"but can never come again: she has come {p.visits(who)} times (MaxCome {c.max_come}) "
                           f"and bought {p.purchases(who)} pieces (MinBuy {c.min_buy})")


    # --- the store ---
    def shop(self):
        """Buys the upgrades the Duchess waits for as the money allows: from
        the room through the store and the main menu to the upgrades, one
        upgrade a time, then back through the store into the room."""
        p = self.profile()
        wanted = [u for u in UPGRADES_WANTED if u not in p.bought_upgrades]
        if len(p.bought_upgrades) >= STORE_COMPLETE or not wanted or p.money < UPGRADE_PRICE[wanted[0]]:
            return
        game = self.game
        self.at_room()
        game.click(*ROOM_STORE)
        until(game, "the store")
        game.click(*road.STORE["menu"])
        until(game, "the main menu")
        for upgrade in wanted:
            p = self.profile()
            if p.money < UPGRADE_PRICE[upgrade] or len(p.bought_upgrades) >= STORE_COMPLETE:
                break
            game.click(*road.MENU["upgrades"])
            until(game, "the upgrades")
            # The list opens on the first upgrade not bought.
            first = next(i for i, u in enumerate(UPGRADE_IDS) if u not in p.bought_upgrades)
            first = min(first, len(UPGRADE_IDS) - 3)
            index = UPGRADE_IDS.index(upgrade)
            down = max(0, index - first - 2)
            for _ in range(down):
                road.step(game, UPGRADES_DOWN, None, 0.5)
            road.step(game, UPGRADE_ROWS[index - first - down], None, 1)
            road.step(game, UPGRADES_BUY, None, 0.2)
            game.wait(lambda: road.near(game.grab().at(400, 300), road.PANEL, 10), 15, "the question before buying")
            time.sleep(1)
            self.shot(f"buying-{upgrade}")
            game.click(*QUESTION_BUY)
            until(game, "the upgrades", 1.5)
            if upgrade not in self.profile().bought_upgrades:
                raise road.Failure(f"the upgrade {upgrade} was not bought")
            self.say(f"bought the upgrade {upgrade}")
            game.click(*UPGRADES_BACK)
            until(game, "the main menu", 1)
        game.click(*road.MENU["store"])
        until(game, "the store")
        game.click(*road.STORE["play"])

    # --- quitting and starting again ---
    def restart(self, why):
        """Quits from the room through the store, keeps the log, and starts
        the game again on the profiles file it wrote."""
        game = self.game
        self.check_log()
        self.at_room()
        game.click(*ROOM_STORE)
        until(game, "the store")
        road.quit_from_store(game)
        status = game.process.wait(20)
        if status != 0:
            raise Fault(f"the game ended with {status} at Quit")
        with open(os.path.join(game.data, "PROFILES", "profiles.xml"), "rb") as f:
            profiles = f.read()
        self.keep_log()
        game.stop()
        self.restarts += 1
        self.errors_seen = 0
        self.say(f"the game quit and started again ({why})")
        road.start_in_store(game, profiles)
        self.shot(f"started-again-{self.restarts}")
        game.click(*road.STORE["play"])

    def keep_log(self):
        path = self.game.log_path()
        if os.path.exists(path):
            with open(path, "rb") as f, open(os.path.join(self.game.out, "orbanta-logs.html"), "ab") as out:
                out.write(f.read())

    # --- the whole road ---
    def drive(self):
        self.new_player()
        while len(self.closing) < len(CUSTOMERS):
            if time.time() - self.started > MINUTES * 60:
                raise road.Failure(f"{MINUTES} minutes passed; closing parts seen: {sorted(self.closing)}")
            won = self.play_level()
            self.day(won)
            if self.menu_left:
                # Her talk waits for her next coming, after the game is quit
                # and started again.
                self.restart(f"{CUSTOMERS[self.menu_left].name}'s talk waits")
                self.menu_left = None
                self.day(won)
            elif won % 12 == 0:
                self.restart("between two days")
            self.shop()
        self.say("every customer's story has reached its closing part")

    def report(self):
        print("\nthe customers' paths:")
        for who, steps in self.paths.items():
            print(f"  {CUSTOMERS[who].name}:")
            for step in steps:
                print(f"    {step}")
        print("closing parts:", {CUSTOMERS[w].name: path for w, path in self.closing.items()})
        print("orders served:", sorted(self.done), "restarts:", self.restarts)


def main():
    out, build = road.arguments("story_road.py")
    os.environ["ORBANTA_AUTOPLAY"] = "1"
    game = road.Game(build, out)
    story = Road(game)

    def steps():
        try:
            story.drive()
        except road.Failure:
            if game.data and os.path.exists(os.path.join(game.data, "PROFILES", "profiles.xml")):
                with open(os.path.join(out, "failure-profile.xml"), "w", encoding="utf-8") as f:
                    f.write(road.saved_profiles(game))
            raise
        finally:
            story.report()
            if game.data:
                story.keep_log()

    road.run(game, steps, "story road stopped:")
    print(f"the road is done in {(time.time() - story.started) / 60:.0f} min; screenshots in", out)


if __name__ == "__main__":
    main()
