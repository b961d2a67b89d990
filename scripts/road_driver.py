"""Drives the demo game in a real window under a virtual X display: the
shared part of the screenshot scripts (window_road.py, dressed_store.py,
customer_road.py, closing_screens.py, story_road.py, editor_shots.py).

The Game class starts the built game on a copy of its data folder in its
own Xvfb display, reads the screen through ImageMagick's import, acts with
xdotool, and knows the demo data's dialogs and its shooter well enough to
play a level. The helpers below it make a first player with a name and
seed that player's profile for the scripts that start further on.

Needs Xvfb, xdotool and ImageMagick's import.
"""
import colorsys
import functools
import os
import re
import select
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

WIDTH, HEIGHT = 800, 600
FIELD_TOP, FIELD_BOTTOM = 44, 480  # the field rows above the shooter's rail
GUN_ROW = 517                      # the row through the shooter's ball
PANEL = (27, 40, 75)               # the dialogs' panel colour


class Failure(Exception):
    pass


DATA_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "src", "800x600")


def _picture_sizes():
    """Width and height of every picture of the demo data by name, from the
    content tool's lists."""
    sizes = {}
    for path in (os.path.join(DATA_SOURCE, "pictures.txt"), os.path.join(DATA_SOURCE, "INTERFACE", "pictures.txt")):
        with open(path, encoding="utf-8") as lines:
            for line in lines:
                words = line.split()
                if len(words) >= 4 and not words[0].startswith("#") and words[2].isdigit() and words[3].isdigit():
                    sizes[words[1]] = (int(words[2]), int(words[3]))
    return sizes


_sizes = _picture_sizes()


@functools.lru_cache(maxsize=None)
def _dialog(dialog):
    """The root element of a demo dialog file, read once."""
    return ElementTree.parse(os.path.join(DATA_SOURCE, "INTERFACE", dialog)).getroot()


def place(dialog, control):
    """The middle of a control of a demo dialog, where a click on it lands:
    its animator's place in the dialog's file and its picture's size (the
    picture centred on the place where the animator has Align="1")."""
    for element in _dialog(dialog).iter("Control"):
        animator = element.find("Animator")
        if element.get("Name") != control or animator is None:
            continue
        keys = {key.lower(): value for key, value in animator.attrib.items()}
        x, y = int(keys["pos_x"]), int(keys["pos_y"])
        if keys.get("align") == "1":
            return x, y
        width, height = _sizes[keys["id"].split(",")[0]]
        return x + width // 2, y + height // 2
    raise Failure(f"{dialog} has no control {control}")


TUTORIAL_BUTTON = place("tutorial_client.xml", "btnDone")  # "OK" of the tutorial pages
PLAIN_BUTTON = place("try_again.xml", "btnRestart")        # the one button of the other dialogs
HELP_HEADING = (40, 68, 330, 470)  # rows and columns of the help screen's heading
STATISTIC_HEADING = (148, 178)     # rows of the won level's statistics heading
# The store's buttons, the main menu's and those of its hidden menu.
STORE = {key: place("store.xml", name) for key, name in
         (("play", "btnPlay"), ("menu", "btnMainMenu"), ("map", "btnMap"), ("bonuses", "btnBonuses"),
          ("customers", "btnClients"), ("workshop", "btnWorkshop"))}
MENU = {key: place("main_menu.xml", name) for key, name in
        (("store", "btnStore"), ("upgrades", "btnUpgrades"), ("gem", "btnHidden"), ("trophies", "btnTrophies"),
         ("fame", "btnHallOfFame"), ("quit", "btnQuit"))}
HIDDEN = {key: place("hided_menu.xml", name) for key, name in
          (("about", "btnOpen"), ("controls", "btnControls"), ("funds", "btnFunds"), ("back", "btnClose"),
           ("customers", "btnInfo"), ("final sale", "btnFinalSale"))}
# The customer screen: the picker's four icons, the three answer rows and
# "Goodbye" (in the place of "Continue").
CUSTOMER_ICONS = [place("new_customer.xml", f"btnIcon{i}") for i in range(4)]
CUSTOMER_ANSWERS = [place("new_customer.xml", f"btnAnswer{i}") for i in range(3)]
CUSTOMER_GOODBYE = place("new_customer.xml", "btnClose")
SUMMARY_DONE = place("sold.xml", "btnDone")  # the sale summary's "Done"

PROFILES_KEY = 0xA7   # the content key of core/GScramblerKeys.h
NAME = "Margaux"      # the seeded player's name


class Frame:
    """One screenshot of the game's window, as 8-bit RGB rows."""

    def __init__(self, data):
        head = data.split(b"\n", 3)
        if len(head) < 4 or head[0] != b"P6":
            raise Failure("import gave no picture")
        self.width = int(head[1].split()[0])
        self.pixels = head[3]

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return self.pixels[i], self.pixels[i + 1], self.pixels[i + 2]


def near(colour, wanted, slack=8):
    return all(abs(a - b) <= slack for a, b in zip(colour, wanted))


_hues = {}


def hue_class(rgb):
    """The ball colour class of a pixel (0 red, 1 yellow, 2 green, 3 cyan,
    4 blue, 5 magenta), or None for dull or dark pixels."""
    c = _hues.get(rgb, -1)
    if c == -1:
        h, s, v = colorsys.rgb_to_hsv(rgb[0] / 255, rgb[1] / 255, rgb[2] / 255)
        c = None if s < 0.5 or v < 0.35 else int(((h * 360 + 30) % 360) // 60)
        _hues[rgb] = c
    return c


def display_socket(display):
    """The socket file an X server listens on for a display ":n"."""
    return f"/tmp/.X11-unix/X{display.lstrip(':')}"


def answers(socket_file):
    """Whether a server listens on a Unix socket file."""
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as client:
        try:
            client.connect(socket_file)
            return True
        except OSError:
            return False


def copy_data(build, prefix):
    """A copy of the build's demo data folder with no players and no log, in
    a new temporary folder; returns that folder and the copy."""
    work = tempfile.mkdtemp(prefix=prefix)
    data = os.path.join(work, "data")
    shutil.copytree(os.path.join(build, "data"), data,
                    ignore=shutil.ignore_patterns("PROFILES", "profiles.xml", "Orbanta.html", "CMakeFiles"))
    return work, data


def start_display():
    """Starts Xvfb (1024 x 768, 24 bits) on a display it picks and claims
    itself: with -displayfd the server binds the first display that no
    server holds and writes its number to a pipe once it takes clients, so
    that scripts started in the same moment never share a display. Returns
    the process and its display name (also its .display)."""
    number, write = os.pipe()
    try:
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                                pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    except BaseException:
        os.close(number)
        raise
    finally:
        os.close(write)
    xvfb.display = None
    try:
        text, end = b"", time.time() + 10
        while not text.endswith(b"\n"):
            if not select.select([number], [], [], max(0, end - time.time()))[0]:
                raise Failure("waited 10 s for the X display")
            chunk = os.read(number, 16)
            if not chunk:
                raise Failure(f"Xvfb ended with {xvfb.wait()} before it gave a display")
            text += chunk
    except BaseException:
        stop_display(xvfb)
        raise
    finally:
        os.close(number)
    xvfb.display = ":" + text.decode().strip()
    return xvfb, xvfb.display


def stop_display(xvfb):
    """Ends an Xvfb started by start_display as a server is meant to end, by
    SIGTERM, so that it removes its socket itself; one that does not end
    within seconds is killed. The socket file a killed server leaves behind
    is removed unless a server answers on it (another server may have
    taken the display since)."""
    if not xvfb:
        return
    if xvfb.poll() is None:
        xvfb.terminate()
        try:
            xvfb.wait(10)
        except subprocess.TimeoutExpired:
            xvfb.kill()
            xvfb.wait()
    if not xvfb.display:
        return
    left = display_socket(xvfb.display)
    if os.path.exists(left) and not answers(left):
        try:
            os.remove(left)
        except FileNotFoundError:
            pass


class Game:
    def __init__(self, build, out):
        self.build, self.out = build, out
        self.xvfb = self.process = None
        self.window = None
        self.origin = (0, 0)
        self.box = (WIDTH, HEIGHT)  # the picture's size on the screen
        self.inner = (0, 0)
        self.shots = 0
        self.swapped = False  # the last move swapped the shooter's balls

    # --- set-up and teardown -------------------------------------------
    def start(self, profiles=None, full_screen=False, files=None):
        """profiles: the bytes of a profiles file to start with (scrambled as
        the game keeps it); none gives the game a first player. files: more
        files of the data folder to start with, by their path inside it, as
        bytes. full_screen:
        the game goes full screen as a new player's does, and the window is
        made the screen's size as a window manager would (a bare Xvfb has
        none); the driver then reads and clicks the scaled picture."""
        self.xvfb, display = start_display()
        os.environ["DISPLAY"] = display

        _, self.data = copy_data(self.build, "orbanta-road-")
        files = dict(files or {})
        if profiles is not None:
            files[os.path.join("PROFILES", "profiles.xml")] = profiles
        for path, data in files.items():
            os.makedirs(os.path.dirname(os.path.join(self.data, path)), exist_ok=True)
            with open(os.path.join(self.data, path), "wb") as f:
                f.write(data)
        env = dict(os.environ, ORBANTA_WINDOWED="1", ORBANTA_SEED="1")
        if full_screen:
            del env["ORBANTA_WINDOWED"]
        env.setdefault("SDL_AUDIODRIVER", "dummy")  # a virtual display has no sound card
        self.process = subprocess.Popen([os.path.join(self.build, "orbanta")], cwd=self.data, env=env)
        found = subprocess.run(["timeout", "30", "xdotool", "search", "--sync", "--onlyvisible", "--name", "^Orbanta$"],
                               capture_output=True, text=True).stdout.split()
        if not found:
            raise Failure("the game's window did not appear")
        self.window = found[0]
        if full_screen:
            time.sleep(1)  # the switch to full screen
            subprocess.run(["xdotool", "windowmove", "--sync", self.window, "0", "0"])
            subprocess.run(["xdotool", "windowsize", "--sync", self.window, "1024", "768"])
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.window],
                                  capture_output=True, text=True).stdout
        values = dict(line.split("=", 1) for line in geometry.split())
        width, height = int(values["WIDTH"]), int(values["HEIGHT"])
        # The picture as large as fits, centred, as the game places it.
        if width * HEIGHT >= height * WIDTH:
            self.box = (WIDTH * height // HEIGHT, height)
        else:
            self.box = (width, HEIGHT * width // WIDTH)
        self.inner = ((width - self.box[0]) // 2, (height - self.box[1]) // 2)  # in the window
        self.origin = (int(values["X"]) + self.inner[0], int(values["Y"]) + self.inner[1])  # on the screen

    def stop(self, failed=False):
        """Ends the game and its display and removes the copy of the data
        folder. The log of a failed run is kept first: the game's log is
        copied into the out folder as failure-log.html, and its place
        printed."""
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        stop_display(self.xvfb)
        self.xvfb = None
        if not getattr(self, "data", None):
            return
        log = self.log_path()
        if failed and os.path.exists(log):
            kept = os.path.join(self.out, "failure-log.html")
            shutil.copyfile(log, kept)
            print("the game's log:", kept, file=sys.stderr, flush=True)
        shutil.rmtree(os.path.dirname(self.data), ignore_errors=True)
        self.data = None

    def log_path(self):
        """The game's log in its data folder."""
        return os.path.join(self.data, "Orbanta.html")

    # --- looking and acting --------------------------------------------
    def crop(self):
        """The import arguments that cut the picture out of the screen."""
        (x, y), (w, h) = self.origin, self.box
        return ["-crop", f"{w}x{h}+{x}+{y}", "+repage"]

    def grab(self):
        # The whole root, cropped: importing the window itself can hang
        # while the game changes it. A scaled picture is read at the
        # back buffer's size.
        scale = [] if self.box == (WIDTH, HEIGHT) else ["-resize", f"{WIDTH}x{HEIGHT}!"]
        data = subprocess.run(["timeout", "10", "import", "-window", "root"] + self.crop() + scale +
                              ["-depth", "8", "ppm:-"], capture_output=True).stdout
        return Frame(data)

    def shot(self, name):
        subprocess.run(["timeout", "10", "import", "-window", "root"] + self.crop() +
                       [os.path.join(self.out, name + ".png")])
        print("screenshot", name, flush=True)

    def at(self, x, y):
        """The window point over a point of the back buffer."""
        (ix, iy), (w, h) = self.inner, self.box
        return str(ix + (2 * x + 1) * w // (2 * WIDTH)), str(iy + (2 * y + 1) * h // (2 * HEIGHT))

    def click(self, x, y, button=1):
        subprocess.run(["xdotool", "mousemove", "--window", self.window, *self.at(x, y), "click", str(button)])

    def move(self, x, y):
        subprocess.run(["xdotool", "mousemove", "--window", self.window, *self.at(x, y)])

    def key(self, name):
        subprocess.run(["xdotool", "key", "--window", self.window, name])

    def type(self, text, delay=120):
        subprocess.run(["xdotool", "type", "--window", self.window, "--delay", str(delay), text])

    @staticmethod
    def wait(test, seconds, what):
        end = time.time() + seconds
        while time.time() < end:
            if test():
                return
            time.sleep(0.3)
        raise Failure(f"waited {seconds} s for {what}")

    # --- reading the screen --------------------------------------------
    @staticmethod
    def golden(frame, top, bottom, left=250, right=550):
        """Whether gold text stands between the rows and columns (a
        dialog's heading)."""
        for y in range(top, bottom, 2):
            for x in range(left, right, 2):
                r, g, b = frame.at(x, y)
                if r > 180 and g > 150 and b < 120:
                    return True
        return False

    @staticmethod
    def dialog(frame):
        """None without a dialog in front; else "help", "tutorial" or "plain"."""
        if (near(frame.at(60, 480), PANEL, 16) and near(frame.at(740, 480), PANEL, 16)
                and Game.golden(frame, *HELP_HEADING)):
            return "help"
        if not (near(frame.at(250, 330), PANEL) and near(frame.at(550, 330), PANEL)):
            return None
        r, g, b = frame.at(340, TUTORIAL_BUTTON[1])
        return "tutorial" if b > r + 40 else "plain"

    @staticmethod
    def heading(frame):
        """The colour ("gold" or "red") and the width of a dialog's heading."""
        gold = red = 0
        left, right = WIDTH, 0
        for y in range(175, 206, 2):
            for x in range(180, 620):
                r, g, b = frame.at(x, y)
                if r > 180 and g > 150 and b < 120:
                    gold += 1
                elif r > 180 and g < 110 and b < 110:
                    red += 1
                else:
                    continue
                left, right = min(left, x), max(right, x)
        return ("red" if red > gold else "gold"), max(0, right - left)

    @staticmethod
    def message(frame):
        """Whether the game screen's message band shows over the field (the
        jewel made, then its type): its backdrop across the middle, the
        field above and below it, where a dialog's panel would go on."""
        return (near(frame.at(400, 300), PANEL, 14) and near(frame.at(300, 300), PANEL, 14)
                and not near(frame.at(400, 240), PANEL, 20) and not near(frame.at(400, 362), PANEL, 20))

    def watch(self, seconds, what):
        """Yields (frame, kind) screenshot after screenshot, kind as dialog()
        gives it; a dialog's frame is taken once it has finished appearing.
        Fails when the caller has not stopped within the time."""
        end = time.time() + seconds
        while time.time() < end:
            frame = self.grab()
            kind = self.dialog(frame)
            if kind is not None:
                time.sleep(0.8)
                frame = self.grab()
            yield frame, kind
        raise Failure(f"{what} did not come within {seconds} s")

    def wait_dialog(self, seconds, what):
        for frame, kind in self.watch(seconds, what):
            if kind is not None:
                return frame
            time.sleep(0.3)

    def close(self, frame):
        kind = self.dialog(frame)
        if kind == "help":
            self.key("Escape")  # the help screen takes Escape once its movie has loaded
            time.sleep(1.6)
            return
        self.click(*(TUTORIAL_BUTTON if kind == "tutorial" else PLAIN_BUTTON))
        time.sleep(1.2)

    # --- the player ----------------------------------------------------
    def fire(self, frame):
        """Aims at the widest stretch of chain that the shooter's ball would
        hit first and that has the ball's colour; swaps the balls when there
        is none, and fires into an empty column when the swap did not help.
        The shooter slides along its rail under the pointer and shoots
        straight up."""
        votes = {}
        for x in range(WIDTH):
            c = hue_class(frame.at(x, GUN_ROW))
            if c is not None:
                votes[c] = votes.get(c, 0) + 1
        if not votes:
            return False
        wanted = max(votes, key=votes.get)
        first = []
        for x in range(6, WIDTH - 5, 3):
            hit = None
            for y in range(FIELD_BOTTOM, FIELD_TOP, -2):
                c = hue_class(frame.at(x, y))
                if c is not None and c == hue_class(frame.at(x, y - 4)) == hue_class(frame.at(x, y - 8)):
                    hit = (c, y)
                    break
            first.append((x, hit))
        best, width, empty = None, 0, None
        i = 0
        while i < len(first):
            x, hit = first[i]
            if hit and hit[0] == wanted:
                j = i
                while (j + 1 < len(first) and first[j + 1][1] and first[j + 1][1][0] == wanted
                       and abs(first[j + 1][1][1] - hit[1]) < 24):
                    j += 1
                if j - i + 1 > width:
                    best, width = (x + first[j][0]) // 2, j - i + 1
                i = j + 1
            else:
                if hit is None and empty is None and 200 < x < 600:
                    empty = x
                i += 1
        if best is not None and width >= 4:
            self.click(best, 300)
            self.swapped = False
        elif not self.swapped:
            self.click(best if best is not None else WIDTH // 2, 300, 3)
            self.swapped = True
            return True
        else:
            self.click(empty if empty is not None else (best or WIDTH // 2), 300)
            self.swapped = False
        self.shots += 1
        return True


def step(game, at, name=None, wait=1.6):
    game.click(*at)
    time.sleep(wait)
    if name:
        game.shot(name)


def close_sale_summary(game, counted=None):
    """Once the sale summary has counted its takings into the money, some
    six seconds (screenshot counted): "Done"."""
    time.sleep(6)
    if counted:
        game.shot(counted)
    step(game, SUMMARY_DONE, None, 2.5)


def run(game, steps, failed="failed:"):
    """Runs steps(); a Failure takes a last screenshot and exits with 1.
    The game and its display are stopped in any case, and the game's log
    kept unless the steps came through."""
    done = False
    try:
        steps()
        done = True
    except Failure as failure:
        game.shot("failure")
        print(failed, failure, file=sys.stderr)
        sys.exit(1)
    finally:
        game.stop(failed=not done)


def quit_from_store(game):
    """Escape in the store opens the main menu, whose Quit ends the game."""
    game.key("Escape")
    time.sleep(2.5)  # the menu's panels slide in
    game.click(*MENU["quit"])


def arguments(script):
    """The out folder (made) and the build folder of a script's command
    line: <out folder> [build folder]."""
    if len(sys.argv) < 2:
        sys.exit(f"usage: {script} <out folder> [build folder]")
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.abspath(sys.argv[1])
    os.makedirs(out, exist_ok=True)
    build = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "build"))
    return out, build


# --- seeded players ----------------------------------------------------------

def scramble(data):
    """Scrambles or unscrambles the bytes of a profiles file."""
    return bytes(b ^ ((PROFILES_KEY + i) & 255) for i, b in enumerate(data))


def start_as_first_player(game, name=NAME):
    """Starts the game with no players; the first one types the name into
    the name entry, and the game goes on into the store."""
    game.start()
    time.sleep(2)
    game.key("Return")
    game.wait_dialog(40, "the name entry")
    game.type(name, delay=60)
    time.sleep(0.5)
    game.key("Return")
    time.sleep(4)


def first_player(build, out):
    """The profiles file the game writes for a first player who types the
    name NAME into the name entry and goes into the store."""
    game = Game(build, out)
    done = False
    try:
        start_as_first_player(game)
        quit_from_store(game)
        game.process.wait(10)
        with open(os.path.join(game.data, "PROFILES", "profiles.xml"), "rb") as f:
            profiles = f.read()
        done = True
        return profiles
    except Failure:
        game.shot("failure")
        raise
    finally:
        game.stop(failed=not done)


def seeded(profiles, attributes=None, sections=None, bought=(), more=None):
    """The first player's profiles file past its first use, with the given
    attributes of the profile and its sections replaced, the upgrades bought
    and, when given, more(text) changing the text further."""
    text = scramble(profiles).decode("utf-8")
    for key, value in dict({"iFirstUse": 0}, **(attributes or {})).items():
        text = re.sub(rf' {key}="[^"]*"', f' {key}="{value}"', text, count=1)
    for name, section in (sections or {}).items():
        text = re.sub(rf"<{name}( [^>]*)?(/>|>.*?</{name}>)", lambda _: section, text, count=1, flags=re.S)
    for upgrade in bought:
        text = re.sub(rf'<Upgrade ID="{upgrade}" P="0"', f'<Upgrade ID="{upgrade}" P="1"', text)
    if more:
        text = more(text)
    return scramble(text.encode("utf-8"))


def start_in_store(game, profiles, files=None):
    """Starts the game on the profiles file of a known player (and the other
    files given, as Game.start takes them) and goes past the intro into the
    store (no name entry)."""
    game.start(profiles, files=files)
    time.sleep(2)
    game.key("Return")
    time.sleep(8)


def saved_profiles(game):
    """The text of the profiles file the game wrote."""
    with open(os.path.join(game.data, "PROFILES", "profiles.xml"), "rb") as f:
        return scramble(f.read()).decode("utf-8")
