#!/usr/bin/python3
"""Works the Quor Compressor window from the keyboard alone, with real key events on the X
display (XTEST), for a program that has no accessibility tree to read (the Windows build under
wine). Dialogs are found as the new windows they are, whatever their language, and the end of a
run by the READY panel on the screen.

    window_keys.py batch FOLDER TABS
        START (F5), the output folder FOLDER typed into the folder browser, the type TABS presses
        of Tab after the first one (0 Type 1.0, 1 Type 2.0, 2 Type 2.X; with an opened index the
        keyboard starts on its type), then waits for READY.
    window_keys.py extend INDEX FILE
        Open 05.CMP (Ctrl+O) with INDEX typed into the file dialog, Add File(s) (Insert) with
        FILE, then START (into the index's own folder) with the opened index's type, and waits
        for READY.

Exits with 1, saying where, when a step does not come about in time."""
import re
import sys
import time

from Xlib import X, XK, display
from Xlib.ext import xtest

MAIN_TITLE = "Quor Compressor"
# The READY panel: 297 by 101 pixels of this colour, with its text in white.
READY_COLOUR = (0, 168, 168)


class Failed(Exception):
    pass


def title(x, window):
    name = window.get_full_text_property(x.get_atom("_NET_WM_NAME"))
    return name or window.get_wm_name() or ""


def shown_windows(x):
    """The top-level windows on the screen that have a title: {id: (window, title)}."""
    found = {}
    for w in x.screen().root.query_tree().children:
        try:
            if w.get_attributes().map_state != X.IsViewable:
                continue
            name = title(x, w)
        except Exception:  # a window that went away while we looked
            continue
        if name:
            found[w.id] = (w, name)
    return found


def wait_for(what, find, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        time.sleep(0.3)
    raise Failed("%s: not within %d s" % (what, timeout))


class Keyboard:
    def __init__(self):
        self.x = display.Display()

    def focus(self, window):
        # No window manager hands the focus over on the virtual display.
        window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.x.sync()
        time.sleep(0.5)

    def key(self, keysym):
        code = self.x.keysym_to_keycode(keysym)
        if code == 0:
            raise Failed("the display's keyboard has no key for keysym %#x" % keysym)
        # The shifted sign of a key is its second keysym.
        shifted = self.x.keycode_to_keysym(code, 0) != keysym
        return code, shifted

    def press(self, *names):
        """Presses the keys named (as "Control_L", "o") together."""
        codes = [self.key(XK.string_to_keysym(name))[0] for name in names]
        self.tap(codes)

    def tap(self, codes):
        for code in codes:
            xtest.fake_input(self.x, X.KeyPress, code)
        for code in reversed(codes):
            xtest.fake_input(self.x, X.KeyRelease, code)
        self.x.sync()
        time.sleep(0.15)

    def type(self, text):
        shift = self.key(XK.string_to_keysym("Shift_L"))[0]
        for c in text:
            code, shifted = self.key(XK.string_to_keysym(KEYSYM_NAMES.get(c, c)))
            self.tap([shift, code] if shifted else [code])


KEYSYM_NAMES = {"\\": "backslash", ":": "colon", ".": "period", "-": "minus", "_": "underscore", " ": "space",
                "/": "slash"}


def main_window(x):
    """The main window: the largest one with its title (the list's notices come in a small window
    of the same title)."""
    def largest():
        candidates = [w for w, name in shown_windows(x).values() if name.startswith(MAIN_TITLE)]
        areas = []
        for w in candidates:
            try:
                g = w.get_geometry()
                areas.append((g.width * g.height, w))
            except Exception:  # gone meanwhile
                continue
        return max(areas, key=lambda a: a[0])[1] if areas else None
    return wait_for("the main window", largest, 90)


def new_dialog(x, before, what):
    """The window that appeared since `before` (a set of window ids) was taken."""
    return wait_for(what, lambda: next((w for i, (w, _) in shown_windows(x).items() if i not in before), None), 30)


def answer_with_path(keyboard, opens, path, what):
    """Presses `opens` (the keys of a command), types `path` into the dialog that comes up, in
    place of what its name box holds, and confirms; waits until the dialog has gone. Gives the
    ids of the windows shown before, the dialog's among them."""
    x = keyboard.x
    window = main_window(x)
    keyboard.focus(window)
    before = set(shown_windows(x))
    keyboard.press(*opens)
    dialog = new_dialog(x, before, what)
    time.sleep(1.5)  # the dialog fills its folder view
    keyboard.focus(dialog)
    keyboard.press("End")
    keyboard.press("Shift_L", "Home")
    keyboard.type(path)
    keyboard.press("Return")
    try:
        wait_for(what + " closes", lambda: dialog.id not in shown_windows(x), 10)
    except Failed:
        # A folder browser given a folder's name may go into it first; a second Return takes it.
        keyboard.focus(dialog)
        keyboard.press("Return")
        wait_for(what + " closes", lambda: dialog.id not in shown_windows(x), 10)
    # A completion list of the name box that outlived its dialog holds the keyboard: closed.
    for i, (w, _) in shown_windows(x).items():
        if i not in before and w.get_attributes().override_redirect:
            keyboard.press("Escape")
            break
    print("%s: %s" % (what, path))
    return before | {dialog.id}


def choose_type(keyboard, before, tabs):
    x = keyboard.x
    dialog = new_dialog(x, before, "the type dialog")
    time.sleep(1)
    keyboard.focus(dialog)
    caption = title(x, dialog).strip()
    for _ in range(tabs):
        keyboard.press("Tab")
    keyboard.press("space")
    wait_for("the type dialog closes", lambda: dialog.id not in shown_windows(x), 10)
    print("%s: the type %d Tab(s) on" % (caption, tabs))


def shows_ready(x):
    """Whether the main window shows the READY panel: rows of at least 280 pixels of its colour,
    60 of them."""
    window = main_window(x)
    geometry = window.get_geometry()
    image = window.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF)
    data, stride = image.data, geometry.width * 4
    # Pixels are blue, green, red and a pad byte; a run is searched for in each row by the
    # regular expression engine, as a pixel-by-pixel loop here costs a second per look.
    pixel = re.escape(bytes((READY_COLOUR[2], READY_COLOUR[1], READY_COLOUR[0])))
    run = re.compile(b"(?:" + pixel + b".){280}", re.DOTALL)
    rows = 0
    for y in range(geometry.height):
        row = data[y * stride:(y + 1) * stride]
        # Matches only on pixel boundaries count.
        if any(m.start() % 4 == 0 for m in run.finditer(row)):
            rows += 1
    return rows >= 60


def start_and_wait(keyboard, folder, tabs):
    """START, the output folder typed into the folder browser (None: an extension, which writes
    into the opened index's folder and asks for none), the type chosen, and READY waited for."""
    x = keyboard.x
    if shows_ready(x):
        raise Failed("the window shows READY before START")
    start = time.monotonic()
    if folder is None:
        keyboard.focus(main_window(x))
        seen = set(shown_windows(x))
        keyboard.press("F5")
    else:
        seen = answer_with_path(keyboard, ("F5",), folder, "START (F5), the folder browser")
    # The type dialog follows at once.
    choose_type(keyboard, seen, tabs)
    wait_for("READY", lambda: shows_ready(x), 300)
    print("READY after %.1f s" % (time.monotonic() - start))


def main():
    keyboard = Keyboard()
    try:
        if sys.argv[1] == "batch":
            start_and_wait(keyboard, sys.argv[2], int(sys.argv[3]))
        elif sys.argv[1] == "extend":
            index, added = sys.argv[2:4]
            answer_with_path(keyboard, ("Control_L", "o"), index, "Open 05.CMP (Ctrl+O)")
            answer_with_path(keyboard, ("Insert",), added, "Add File(s) (Insert)")
            start_and_wait(keyboard, None, 0)
        else:
            raise Failed("unknown command %s" % sys.argv[1])
    except Failed as failure:
        print("window_keys.py: %s" % failure, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
