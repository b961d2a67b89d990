#!/usr/bin/env python3
"""Screenshots of the interface editor at work on the main menu.

The game runs with ORBANTA_EDITOR=1 to the main menu, where F12 attaches
the editor: the Upgrades button is dragged with its tip; a double click
opens the editor window on it (the tree and its attributes); the button's
caption is edited; a control is added from the tree's menu, which then
lists the animator classes the new control may take; the bitmap
browser shows a preview and the state picker the registered states; the
menu bar opens its "Диалог" drop-down; Save builds the dialog again from
the file, and the menu opened anew shows the
button moved and renamed.

    scripts/editor_shots.py <out folder> [build folder]

Needs what scripts/window_road.py needs; exits with 1 when a step does not
come within its time.
"""
import os
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import road_driver as road  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MAIN_MENU = os.path.join(ROOT, "data", "src", "800x600", "INTERFACE", "main_menu.xml")
# The editor window's lists (data/src/800x600/INTERFACE/ied_editor.xml) and
# its pop-up menus' widths (ied_menu.xml): the lists, and the wider list of
# classes, which opens beside its list where the screen has room, else as
# far right as the screen lets it.
TREE_X, ROW, TREE_TOP, LIST_TOP = 60, 18, 106, 126
NAME_X, VALUE_X, POPUP_WIDTH, CLASS_WIDTH = 300, 500, 230, 340
VISIBLE_ROWS = 25
# The pickers (ied_browser.xml, ied_states.xml): their list and Cancel.
PICK_LIST_X, PICK_TOP, PICK_CANCEL = 180, 130, (627, 482)
BROWSER_ROW = 3
MENU_DIALOG = (107, 75)    # the menu bar's "Диалог"
BUTTON = (400, 504)        # the main menu's Upgrades button
DROPPED = (400, 420)


def tree_rows():
    """The editor's tree rows of the main menu: every element, depth first."""
    return list(ElementTree.parse(MAIN_MENU).getroot().iter())


def row_of(name, tag="Control"):
    for i, element in enumerate(tree_rows()):
        if element.tag == tag and element.get("Name") == name:
            return i
    raise road.Failure(f"no {tag} {name} in the main menu")


def tree_y(row):
    return TREE_TOP + ROW * row + ROW // 2


def list_y(row):
    return LIST_TOP + ROW * row + ROW // 2


def pick_y(row):
    return PICK_TOP + ROW * row + ROW // 2


def class_list_x(menu_x):
    """A point inside the context menu's list of classes opened at menu_x."""
    return min(menu_x + 2 * POPUP_WIDTH, road.WIDTH - CLASS_WIDTH) + 20


def popup_top(rows, y):
    """The top of a pop-up list of that many rows opened at y: raised as far
    as it must be to end on the screen."""
    return max(0, min(y, road.HEIGHT - rows * ROW))


def top_of_tree(game):
    subprocess.run(["xdotool", "mousemove", "--window", game.window, str(TREE_X), str(tree_y(3))])
    for _ in range(12):
        subprocess.run(["xdotool", "click", "4"])  # the wheel up
    time.sleep(0.3)


def xdo(*args):
    subprocess.run(["xdotool", *args])


def shots(game):
    game.start()
    time.sleep(2)
    game.key("Return")  # the intro
    game.wait_dialog(40, "the name entry")
    game.type("Robin")
    time.sleep(0.5)
    game.key("Return")
    time.sleep(3)
    road.step(game, road.STORE["menu"], "60-main-menu", 2.5)

    # F12, then the Upgrades button dragged up with its tip.
    game.key("F12")
    time.sleep(0.5)
    w = game.window
    xdo("mousemove", "--window", w, *map(str, BUTTON), "mousedown", "1")
    for step in range(1, 9):
        x = BUTTON[0] + (DROPPED[0] - BUTTON[0]) * step // 8
        y = BUTTON[1] + (DROPPED[1] - BUTTON[1]) * step // 8
        xdo("mousemove", "--window", w, str(x), str(y))
        time.sleep(0.05)
    time.sleep(0.5)
    game.shot("61-drag-with-tip")
    xdo("mouseup", "1")
    time.sleep(0.5)

    # A double click: the editor window on the button.
    xdo("mousemove", "--window", w, *map(str, DROPPED), "click", "--repeat", "2", "--delay", "60", "1")
    time.sleep(0.8)
    game.shot("62-editor-window")

    # The button's animator: its caption edited in place.
    rows = tree_rows()
    button = row_of("btnUpgrades")
    # The tree scrolled to it, a third down, as far as the rows go.
    scroll = min(max(0, button - VISIBLE_ROWS // 3), max(0, len(rows) - VISIBLE_ROWS))
    game.click(TREE_X, tree_y(button + 1 - scroll))
    time.sleep(0.4)
    caption = list(rows[button + 1].attrib).index("Caption")
    game.click(VALUE_X, list_y(caption))
    time.sleep(0.3)
    for _ in range(len(rows[button + 1].get("Caption"))):
        game.key("BackSpace")
    xdo("type", "--window", w, "~Workshop")
    time.sleep(0.4)
    game.shot("63-caption-being-edited")
    game.key("Return")
    time.sleep(0.4)
    game.shot("64-attribute-edited")

    # A control added to the dialog from the tree's menu: "Добавить",
    # "Элемент управления", "STATIC LABEL".
    xdo("mousemove", "--window", w, str(TREE_X), str(tree_y(3)))
    for _ in range(10):
        xdo("click", "4")  # the wheel up to the tree's top
    time.sleep(0.3)
    menu_x, menu_y = TREE_X, tree_y(0)
    game.click(menu_x, menu_y, 3)
    time.sleep(0.3)
    game.click(menu_x + 20, menu_y + ROW // 2)
    time.sleep(0.3)
    game.click(menu_x + POPUP_WIDTH + 20, menu_y + ROW // 2)
    time.sleep(0.3)
    label = menu_y + ROW * 4 + ROW // 2  # "STATIC LABEL", the fifth type
    xdo("mousemove", "--window", w, str(class_list_x(menu_x)), str(label))
    time.sleep(0.3)
    game.shot("65-add-control-menu")
    game.click(class_list_x(menu_x), label)
    time.sleep(0.5)
    game.shot("66-control-added")

    # The new control, selected on the tree's last row, has no animator yet:
    # the menu's "Аниматор" lists every animator class, the longest whole.
    menu_y = tree_y(VISIBLE_ROWS - 1)
    game.click(menu_x, menu_y, 3)
    time.sleep(0.3)
    top = popup_top(2, menu_y)  # "Добавить", "Удалить"
    game.click(menu_x + 20, top + ROW // 2)
    time.sleep(0.3)
    top = popup_top(4, top)  # the four kinds
    game.click(menu_x + POPUP_WIDTH + 20, top + ROW + ROW // 2)  # "Аниматор"
    time.sleep(0.5)
    game.shot("66b-animator-list")
    game.key("Escape")
    time.sleep(0.3)

    # The bitmap browser from the background's picture ("ID"), a name
    # chosen: its preview.
    top_of_tree(game)
    background = row_of("Background") + 1
    game.click(TREE_X, tree_y(background))
    time.sleep(0.3)
    game.click(NAME_X, list_y(list(rows[background].attrib).index("ID")), 3)
    time.sleep(0.4)
    game.click(PICK_LIST_X, pick_y(BROWSER_ROW))
    time.sleep(0.5)
    game.shot("67-bitmap-browser")
    game.click(*PICK_CANCEL)
    time.sleep(0.3)

    # The state picker from the dialog's "StateNormal".
    game.click(TREE_X, tree_y(0))
    time.sleep(0.3)
    game.click(NAME_X, list_y(list(rows[0].attrib).index("StateNormal")), 3)
    time.sleep(0.4)
    game.click(PICK_LIST_X, pick_y(8))
    time.sleep(0.4)
    game.shot("68-state-picker")
    game.click(*PICK_CANCEL)
    time.sleep(0.3)

    # The menu bar's "Диалог" drop-down, Escape closing it.
    game.click(*MENU_DIALOG)
    time.sleep(0.3)
    xdo("mousemove", "--window", w, str(MENU_DIALOG[0]), str(MENU_DIALOG[1] + 34 + ROW * 2 + ROW // 2))
    time.sleep(0.3)
    game.shot("68b-menu-bar")
    game.key("Escape")
    time.sleep(0.3)

    # Save: the file written, the dialog built again from it.
    game.key("ctrl+s")
    time.sleep(1.5)
    game.shot("69-saved-and-reloaded")
    # Detached, out to the store and back: the menu read from the file.
    game.key("F12")
    time.sleep(0.5)
    game.key("Escape")
    time.sleep(2.5)
    road.step(game, road.STORE["menu"], "70-main-menu-read-again", 2.5)


def main():
    out, build = road.arguments("editor_shots.py")
    os.environ["ORBANTA_EDITOR"] = "1"
    game = road.Game(build, out)
    road.run(game, lambda: shots(game))
    print("screenshots in", out)


if __name__ == "__main__":
    main()
