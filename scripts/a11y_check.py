#!/usr/bin/python3
"""Drives the Quor Compressor window from outside, through its accessibility tree (AT-SPI), as a
screen reader or a UI automation tool would, and checks what it shows.

Run it through scripts/a11y_check.sh, which gives it a virtual display and a session bus:
    scripts/a11y_check.sh [WINDOW_PROGRAM [QUOR_PROGRAM]]

It starts the window with files and a folder on its command line, compares the entries with
those the command line builds from the same files, chooses the output folder in the folder
browser, deletes a node and undoes it, opens an index made by the command line, adds a file in
the file dialog, switches to Russian and leaves by File > Exit.

Then it runs batches as a user would: files on the command line, the level and the number of
threads set on the settings panel, START pressed, the output folder and the type chosen in their
dialogs. One run is watched to READY through the grid, the progress bar and the bottom line,
and its output folder compared byte for byte with the one the command line makes of the same
files; one is cancelled and one closed (as the window manager closes a window) while it goes
on, each of which must leave its output folder exactly as it was.

A third window is worked from the keyboard alone, with real key events on the display (XTEST):
Alt+F opens the File menu, Tab walks the list and the bottom bar and, with the settings panel
open, the panel down to Default and OK; Escape closes the settings and About panels, Delete and
Ctrl+Z delete and bring back an entry, Shift+F10 and the menu key open the list's context menu,
F5 and Ctrl+Return reach START's questions, Insert and Ctrl+A the Add File(s) dialog, Ctrl+N and
Ctrl+O Create New and the open dialog, and Ctrl+Q leaves. On the way it reads the run grid's
column names and the type dialog's note on the opened index's type, in English and in Russian.

Prints one line per check and exits 1 when one failed.
"""

import json
import os
import random
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib
from Xlib import X, XK, display, protocol
from Xlib.ext import xtest

SEPARATOR = "     |->  "
# The run grid's name and its columns' names, in English and in Russian.
GRID_COLUMNS = {
    "English": ("Files being compressed", ["File", "Chunks done", "Chunks in all", "Done", "Progress bar"]),
    "Russian": ("Сжимаемые файлы", ["Файл", "Сжато блоков", "Всего блоков", "Готово", "Полоса хода"]),
}
FOLDER_BROWSER = "Select folder for saving the compressed files"
failures = []


def check(condition, what):
    print(("ok    " if condition else "FAIL  ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def wait_for(find, timeout=15.0):
    """Polls `find` until it gives something other than None or False."""
    end = time.time() + timeout
    while time.time() < end:
        try:
            found = find()
        except Exception:  # a node can vanish while it is being read
            found = None
        if found:
            return found
        time.sleep(0.2)
    return None


# What screen readers were told by alerts (the list's message panel): the names each took.
announced = []
NAME_CHANGE = "object:property-change:accessible-name"


def heard(event):
    try:
        if event.source.getRoleName() == "alert":
            announced.append(event.source.name)
    except Exception:  # the source can vanish before it is read
        pass


def was_announced(text, timeout=10.0):
    """Whether an alert named `text` has been announced, dispatching the bus's events meanwhile."""
    end = time.time() + timeout
    while time.time() < end:
        while GLib.MainContext.default().iteration(False):
            pass
        if text in announced:
            return True
        time.sleep(0.1)
    return False


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def descendants(node, depth=0):
    if node is None or depth > 14:
        return
    yield node
    for child in children(node):
        yield from descendants(child, depth + 1)


def find(root, role, name=None, starts=None):
    for node in descendants(root):
        try:
            if node.getRoleName() != role:
                continue
            if name is not None and node.name != name:
                continue
            if starts is not None and not node.name.startswith(starts):
                continue
            return node
        except Exception:
            continue
    return None


def press(node):
    """Runs the node's press action ("Press" for buttons and menu items)."""
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for wanted in ("Press", "press", "click", "Toggle"):
        if wanted in names:
            action.doAction(names.index(wanted))
            return
    raise RuntimeError("%s %r has no press action (%s)" % (node.getRoleName(), node.name, names))


def enabled(node):
    return node.getState().contains(pyatspi.STATE_SENSITIVE)


def showing(node):
    # Hidden widgets are in the tree too (READY and the grid from the start); this tells which are shown.
    return node is not None and node.getState().contains(pyatspi.STATE_SHOWING)


def list_cells(app):
    tree = find(app, "tree")
    return [c.name for c in children(tree) if c.getRoleName() == "table cell"]


def entry_names(app):
    # The first cell is the root; the others show the entry name before the separator.
    return [cell.split(SEPARATOR)[0] for cell in list_cells(app)[1:]]


def dialog_titled(title, app=None):
    def look():
        apps = [app] if app is not None else list(pyatspi.Registry.getDesktop(0))
        for candidate in apps:
            if candidate is None or candidate.name != "Quor Compressor":
                continue
            for window in children(candidate):
                if (window.getRoleName() in ("dialog", "alert", "frame", "file chooser") and window.name == title
                        and showing(window)):
                    return window
        return None
    return wait_for(look)


def answer_file_dialog(title, typed, button, app=None, opened_by=None):
    dialog = dialog_titled(title, app)
    if not check(dialog is not None, "%s opens the dialog %r" % (opened_by or "the command", title)):
        return False
    # The file name box is the dialog's one editable line.
    edit = wait_for(lambda: next((n for n in descendants(dialog)
                                  if n.getRoleName() == "text" and n.getState().contains(pyatspi.STATE_EDITABLE)),
                                 None))
    edit.queryEditableText().setTextContents(typed)
    press(find(dialog, "push button", button))
    return True


def make_files(folder):
    src = os.path.join(folder, "maps")
    os.makedirs(os.path.join(src, "more"))
    os.makedirs(os.path.join(folder, "index_src"))
    files = {"Road.idx": b"road" * 5000, "a.dat": b"a" * 300, "more/b.dat": b"b" * 10,
             "more/.hidden": b"h", "more/loading.kwi": b"k"}
    for name, data in files.items():
        with open(os.path.join(src, name), "wb") as f:
            f.write(data)
    for name in ("MAP.DAT", "CITY.IDX", "NEW.DAT"):
        with open(os.path.join(folder, "index_src", name), "wb") as f:
            f.write(name.encode() * 1000)
    return src


def cli_entries(quor, items, out):
    subprocess.run([quor, "compress", "-q", "-t", "2.0", "-o", out] + items,
                   check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    listing = subprocess.run([quor, "list", "--json", os.path.join(out, "05.CMP")],
                             check=True, capture_output=True, text=True).stdout
    return [e["name"] for e in json.loads(listing)["entries"]]


def open_window(window_program, items, work, name):
    """Starts the window with `items` on its command line and a per-user store of its own
    (English, no folder remembered) named `name`; gives the process, its application on the
    accessibility bus and its frame, the latter two None when it does not appear."""
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", XDG_CONFIG_HOME=os.path.join(work, "config-" + name),
               QT_QPA_PLATFORMTHEME="")
    window = subprocess.Popen([window_program] + items, env=env)

    def ours():
        for a in pyatspi.Registry.getDesktop(0):
            if a is not None and a.name == "Quor Compressor" and a.get_process_id() == window.pid:
                return a
        return None
    app = wait_for(ours, 60)  # a window under AddressSanitizer on a busy machine starts slowly
    if not check(app is not None, "the window appears on the accessibility bus"):
        return window, None, None
    frame = wait_for(lambda: find(app, "frame", starts="Quor Compressor"))
    wait_for(lambda: len(list_cells(app)) > 1)
    return window, app, frame


def end_window(window):
    if window.poll() is None:
        window.terminate()
        window.wait(10)


def viewable_windows(x, pid):
    """The top-level X windows of process `pid` that are shown, with their captions."""
    pid_atom = x.intern_atom("_NET_WM_PID")
    name_atom = x.intern_atom("_NET_WM_NAME")
    utf8 = x.intern_atom("UTF8_STRING")
    for w in x.screen().root.query_tree().children:
        owner = w.get_full_property(pid_atom, X.AnyPropertyType)
        if owner is None or owner.value[0] != pid or w.get_attributes().map_state != X.IsViewable:
            continue
        name = w.get_full_property(name_atom, utf8)
        yield w, name.value.decode("utf-8") if name is not None else ""


class Keyboard:
    """Real key presses on the virtual display, through the XTEST extension, into the window of
    process `pid` captioned `caption` (there is no window manager to hand the focus over)."""

    def __init__(self, pid):
        self.pid = pid
        self.x = display.Display()

    def close(self):
        self.x.close()

    def focus(self, caption):
        """Gives the keyboard focus to the window captioned `caption` (the start of it); true when
        there is such a window."""
        for w, name in viewable_windows(self.x, self.pid):
            if name.startswith(caption):
                w.set_input_focus(X.RevertToParent, X.CurrentTime)
                self.x.sync()
                time.sleep(0.3)
                return True
        return False

    def shows(self, caption):
        """Whether a window captioned `caption` is on the screen. Qt leaves popups such as a
        context menu out of the application's accessibility tree, so they are looked for here."""
        return any(name == caption for _, name in viewable_windows(self.x, self.pid))

    def keycode(self, key):
        code = self.x.keysym_to_keycode(XK.string_to_keysym(key))
        if code == 0:
            raise RuntimeError("the display's keyboard has no %s key" % key)
        return code

    def press(self, *keys):
        """Presses `keys` together, as "Control_L", "o": each goes down in turn and up in reverse."""
        codes = [self.keycode(k) for k in keys]
        for code in codes:
            xtest.fake_input(self.x, X.KeyPress, code)
        for code in reversed(codes):
            xtest.fake_input(self.x, X.KeyRelease, code)
        self.x.sync()
        time.sleep(0.2)


def focused(node, depth=0):
    """The control below `node` that has the keyboard focus, or None. The cells of a list or a
    grid are passed over: its current cell says it is focused whether the list is or not."""
    try:
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            return node
        if node.getRoleName() in ("tree", "table") or depth > 14:
            return None
    except Exception:  # a node can vanish while it is being read
        return None
    return next((f for f in (focused(child, depth + 1) for child in children(node)) if f is not None), None)


def showing_menu(app):
    """A menu of the window that is open, or None."""
    return next((n for n in descendants(app) if n.getRoleName() == "popup menu" and showing(n)), None)


def close_as_the_window_manager_does(pid):
    """Asks the window of process `pid` to close, as the close button of its frame does: the
    WM_DELETE_WINDOW message of the window manager protocol."""
    x = display.Display()
    pid_atom = x.intern_atom("_NET_WM_PID")
    protocols = x.intern_atom("WM_PROTOCOLS")
    delete = x.intern_atom("WM_DELETE_WINDOW")
    closed = False
    for w in x.screen().root.query_tree().children:
        owner = w.get_full_property(pid_atom, X.AnyPropertyType)
        if owner is None or owner.value[0] != pid or w.get_attributes().map_state != X.IsViewable:
            continue
        w.send_event(protocol.event.ClientMessage(window=w, client_type=protocols,
                                                  data=(32, [delete, X.CurrentTime, 0, 0, 0])),
                     event_mask=X.NoEventMask)
        closed = True
    x.flush()
    x.close()
    return closed


def slow_to_deflate(size, seed):
    """Four letters at random: deflate at level 9 works tens of milliseconds on every chunk of
    them, which keeps a run going long enough to watch it and to cancel it."""
    letters = bytes(b"ACGT"[i & 3] for i in range(256))
    return random.Random(seed).randbytes(size).translate(letters)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    return path


def folder_contents(folder):
    """Every file and folder below `folder` by relative path, with the bytes of the files."""
    contents = {}
    for here, dirs, files in os.walk(folder):
        for d in dirs:
            contents[os.path.relpath(os.path.join(here, d), folder) + "/"] = None
        for f in files:
            with open(os.path.join(here, f), "rb") as data:
                contents[os.path.relpath(os.path.join(here, f), folder)] = data.read()
    return contents


def quor_compress(quor, out, items, *options):
    result = subprocess.run([quor, "compress", "-q", "-o", out] + list(options) + items, capture_output=True, text=True)
    return check(result.returncode == 0, "quor compresses the same files into %s%s"
                 % (os.path.basename(out), ": " + result.stderr.strip() if result.returncode else ""))


def set_slider(app, name, value):
    slider = find(app, "slider", name)
    slider.queryValue().currentValue = float(value)
    return wait_for(lambda: slider.queryValue().currentValue == value, 5)


def start_run(app, frame, output, level, threads, type_button, replace_index=False):
    """Sets the level and the number of threads on the settings panel, presses START and
    answers the folder browser, Yes to replacing a 05.CMP of the output folder that was not
    opened when `replace_index` is set, and the type dialog."""
    press(find(app, "menu item", "Settings"))
    wait_for(lambda: find(app, "slider", "Number of Threads"))
    check(set_slider(app, "Compression Level (Type 2)", level) and set_slider(app, "Number of Threads", threads),
          "the settings panel takes level %d and %d thread(s)" % (level, threads))
    press(find(app, "push button", "OK"))
    press(find(frame, "push button", "START"))
    if not answer_file_dialog(FOLDER_BROWSER, output, "Choose", app):
        return False
    if replace_index:
        # Asked before the type, as everything START can tell without it.
        yes = wait_for(lambda: find(app, "push button", "&Yes") or find(app, "push button", "Yes"))
        if not check(yes is not None, "START asks before replacing the 05.CMP that was not opened"):
            return False
        press(yes)
    types = dialog_titled("  Select Compression Type", app)
    if not check(types is not None, "the type dialog opens"):
        return False
    press(find(types, "push button", type_button))
    return check(wait_for(lambda: showing(find(app, "table", "Files being compressed"))) is not None,
                 "the run grid appears")


def check_grid_columns(app, language):
    name, expected = GRID_COLUMNS[language]
    grid = find(app, "table", name)
    columns = [grid.queryTable().getColumnDescription(c) for c in range(5)] if grid is not None else None
    return check(columns == expected, "the grid's columns are read by name in %s: %s" % (language, columns))


def check_marked_type(app, keyboard, title, meaning, opened_by):
    """The type dialog captioned `title` opens, and its one marked button says `meaning`;
    Escape then closes it without a choice."""
    types = dialog_titled(title, app)
    if not check(types is not None, "%s reaches START's type dialog %r" % (opened_by, title)):
        return
    said = [(b.name, b.description) for b in descendants(types) if b.getRoleName() == "push button" and b.description]
    check(said == [("Type 2.0 - Aisin, Generation 5", meaning)],
          "the type of the opened 05.CMP is marked, and described as %r: %s" % (meaning, said))
    marks = [n for n in descendants(types) if n.getRoleName() == "label" and showing(n)]
    check([m.name for m in marks] == [meaning], "the shown '>>>' mark is named %r: %s" % (meaning, [m.name for m in marks]))
    keyboard.focus(title)
    keyboard.press("Escape")
    check(wait_for(lambda: not showing(types), 10) is not None, "Escape closes the type dialog")
    check(not showing(find(app, "table", GRID_COLUMNS["English"][0])) and not showing(find(app, "table", GRID_COLUMNS["Russian"][0])),
          "no run starts without a type")
    keyboard.focus("Quor Compressor")


def progress_value(app):
    bar = find(app, "progress bar", "Progress")
    return bar.queryValue().currentValue if bar is not None else 0


def bring_up_accessibility_bus():
    """Has the session's accessibility bus and registry started before the first window: a
    window that starts while they are still being started (slow under load) may never join."""
    if wait_for(lambda: pyatspi.Registry.getDesktop(0) is not None, 60) is None:
        sys.exit("a11y_check.py: the accessibility registry does not start")


def main():
    window_program = sys.argv[1] if len(sys.argv) > 1 else "build/dev/app/quor-compressor"
    quor = sys.argv[2] if len(sys.argv) > 2 else "build/dev/cli/quor"
    bring_up_accessibility_bus()
    with tempfile.TemporaryDirectory(prefix="quor-a11y-") as work:
        drive(window_program, quor, work)
        run_to_ready(window_program, quor, work)
        own_source_refused(window_program, quor, work)
        stop_mid_run(window_program, quor, work, "cancel")
        stop_mid_run(window_program, quor, work, "close")
        keys(window_program, quor, work)


def drive(window_program, quor, work):
    src = make_files(work)
    output = os.path.join(work, "out")
    os.makedirs(output)

    items = [os.path.join(src, "Road.idx"), os.path.join(src, "a.dat"), os.path.join(src, "more")]
    expected = cli_entries(quor, items, os.path.join(work, "cli_out"))
    cli_entries(quor, [os.path.join(work, "index_src", n) for n in ("MAP.DAT", "CITY.IDX")],
                os.path.join(work, "index_out"))
    index = os.path.join(work, "index_out", "05.CMP")

    window, app, frame = open_window(window_program, items, work, "list")
    # Only while this window is driven: every event heard costs a question to its source, and
    # the runs later change names by the hundred.
    pyatspi.Registry.registerEventListener(heard, NAME_CHANGE)
    try:
        if app is None:
            return

        # Files from the command line, as a drop: the same entries, in the same order, as the
        # command line builds from the same files.
        check(entry_names(app) == expected, "entries from the command line %s match quor's %s"
              % (entry_names(app), expected))
        count = "%d file(s)" % len(expected)
        panel = find(frame, "label", "Number of files")
        check(panel is not None and panel.description == count,
              "the status bar panel is named 'Number of files' and reads %r: %r" % (count, panel and panel.description))
        start = find(frame, "push button", "START")
        check(enabled(start), "START is enabled with new files listed")
        check(not enabled(find(app, "menu item", "Open 05.CMP")), "Open 05.CMP is disabled with new files listed")

        # The output folder, chosen in the folder browser.
        press(find(frame, "push button", "Out Folder"))
        if answer_file_dialog(FOLDER_BROWSER, output, "Choose"):
            check(wait_for(lambda: find(frame, "label", "Output Folder: " + output)) is not None,
                  "the bottom bar shows the output folder")

        # Delete the first entry through the Edit menu, then undo it.
        first = entry_names(app)[0]
        tree = find(app, "tree")
        tree.queryTable().addRowSelection(1)  # the row after the root
        press(find(app, "menu item", "Delete"))
        check(wait_for(lambda: first not in entry_names(app)) is not None, "Delete removes %s" % first)
        check(wait_for(lambda: find(frame, "alert", "1 File(s) deleted.")) is not None, "the panel counts the deletion")
        check(was_announced("1 File(s) deleted."), "the count is announced: %s" % announced)
        press(find(app, "menu item", "Undo"))
        check(wait_for(lambda: entry_names(app) == expected) is not None, "Undo brings %s back" % first)

        # A new index, then the index the command line made, opened in the open dialog.
        press(find(app, "menu item", "Create New"))
        check(wait_for(lambda: list_cells(app) == ["New 05.CMP"]) is not None, "Create New empties the list")
        press(find(app, "menu item", "Open 05.CMP"))
        if answer_file_dialog("Open 05.CMP", index, "Open"):
            check(wait_for(lambda: list_cells(app) == ["05.CMP", "MAP.DAT", "IDX/CITY.IDX"]) is not None,
                  "the opened index lists its entries, top level first: %s" % list_cells(app))
            check(wait_for(lambda: frame.name == "Quor Compressor   " + index) is not None,
                  "the caption names the opened index")

        # One more file by the Add File(s) dialog joins the carried-over entries.
        press(find(frame, "push button", "Add File(s)"))
        if answer_file_dialog("Add File(s)", os.path.join(work, "index_src", "NEW.DAT"), "Open"):
            check(wait_for(lambda: "NEW.DAT" in entry_names(app)) is not None, "the added file is listed")
            check(wait_for(lambda: find(frame, "alert", "1 File(s) added or replaced.")) is not None,
                  "the panel counts the added file")
            check(was_announced("1 File(s) added or replaced."), "the count is announced: %s" % announced)

        # The library is chosen in a combo box named by its label, not by the library it shows.
        press(find(app, "menu item", "Settings"))
        check(wait_for(lambda: find(app, "combo box", "Library (Type 2)")) is not None,
              "the library box is named 'Library (Type 2)': %s"
              % [(n.name, n.description) for n in descendants(app) if n.getRoleName() == "combo box"])
        press(find(app, "push button", "OK"))

        # Russian: the same controls under their Russian captions.
        press(find(app, "menu item", "Русский"))
        check(wait_for(lambda: find(frame, "push button", "Добавить")) is not None, "Add File(s) reads Добавить")
        check(find(frame, "push button", "СТАРТ") is not None, "START reads СТАРТ")
        check(find(app, "menu item", "Открыть 05.CMP") is not None, "Open 05.CMP reads Открыть 05.CMP")

        press(find(app, "menu item", "Выход"))
        check(wait_for(lambda: window.poll() is not None, 10) is not None, "File > Exit ends the program")
    finally:
        pyatspi.Registry.deregisterEventListener(heard, NAME_CHANGE)
        end_window(window)


def run_to_ready(window_program, quor, work):
    """A run watched to READY; its folder must be the one quor makes of the same files."""
    src = os.path.join(work, "run_src")
    # Long enough for the timer's ticks of a second to show the time left before the end.
    items = [write(os.path.join(src, "ROADS.DAT"), slow_to_deflate(128 * 65536, 1)),
             write(os.path.join(src, "Road.idx"), b"road index " * 9000),
             write(os.path.join(src, "logo.bmp"), random.Random(2).randbytes(5000))]
    output = os.path.join(work, "run_out")
    os.makedirs(output)
    quor_compress(quor, os.path.join(work, "run_quor"), items, "-t", "2.0", "--level", "9")

    window, app, frame = open_window(window_program, items, work, "ready")
    try:
        if app is None or not start_run(app, frame, output, 9, 1, "Type 2.0 - Aisin, Generation 5"):
            return
        check(wait_for(lambda: frame.name == "Quor Compressor -> Creating New %s/05.CMP" % output) is not None,
              "the caption names the index being created: %r" % frame.name)
        grid = find(app, "table", "Files being compressed").queryTable()
        row = wait_for(lambda: [grid.getAccessibleAt(0, c).name for c in range(5)]
                       if grid.nRows > 0 and grid.getAccessibleAt(0, 1).name not in ("", "0") else None)
        check(row is not None and row[0] == "ROADS.DAT" and row[2] == "128" and row[3].endswith(" %") and row[4] == row[3],
              "the grid reads a row of the file being compressed: %s" % row)
        check_grid_columns(app, "English")
        check(wait_for(lambda: progress_value(app) >= 1) is not None, "the progress bar reads the chunks done")
        check(wait_for(lambda: find(frame, "label", starts="Average Time Left: ")) is not None,
              "the bottom line reads the time left")
        ready = find(app, "label", "READY")
        if not check(wait_for(lambda: showing(ready), 120) is not None, "READY is shown at the end of the run"):
            return
        check(find(frame, "label", starts="Elapsed Time: ") is not None, "the bottom line reads the elapsed time")
        check(folder_contents(output) == folder_contents(os.path.join(work, "run_quor")),
              "the output folder is, byte for byte, what quor makes of the same files")
        close_as_the_window_manager_does(window.pid)
        check(wait_for(lambda: window.poll() is not None, 10) is not None, "closing after READY ends the program")
        check(folder_contents(output) == folder_contents(os.path.join(work, "run_quor")),
              "closing after READY leaves the output folder alone")
    finally:
        end_window(window)


def own_source_refused(window_program, quor, work):
    """A source lying in the output folder under the name its data file would get: START says
    so before it asks for the type and before anything is written, and the source and the folder
    stay as they were."""
    output = os.path.join(work, "own_out")
    source = write(os.path.join(output, "ROAD.DAT"), b"road records " * 15385)
    before = folder_contents(output)

    window, app, frame = open_window(window_program, [source], work, "own")
    try:
        if app is None:
            return
        press(find(frame, "push button", "START"))
        if not answer_file_dialog(FOLDER_BROWSER, output, "Choose", app):
            return
        refusal = dialog_titled("START", app)
        if not check(refusal is not None, "START answers with a message before the type dialog"):
            return
        said = " ".join(n.name for n in descendants(refusal) if n.getRoleName() == "label")
        check(said.count(source) == 1 and "where its own compressed file would be written" in said,
              "the message names the source once, with why and what to do: %r" % said)
        press(find(refusal, "push button", "OK"))
        check(folder_contents(output) == before, "the refused run leaves the source and its folder as they were")
        check(enabled(find(frame, "push button", "START")), "START stays enabled, so that the list can be put right")
        check(find(app, "table", "Files being compressed") is None
              or not showing(find(app, "table", "Files being compressed")), "no run starts")
    finally:
        end_window(window)


def stop_mid_run(window_program, quor, work, how):
    """A run cancelled, or its window closed, while it goes on: the output folder, holding an
    earlier index of the same entry, must be left exactly as it was."""
    src = os.path.join(work, how + "_src")
    output = os.path.join(work, how + "_out")
    quor_compress(quor, output, [write(os.path.join(work, how + "_old", "BIG.DAT"), b"old big " * 3000)], "-t", "2.0")
    write(os.path.join(output, "notes.txt"), b"kept")
    before = folder_contents(output)
    items = [write(os.path.join(src, "BIG.DAT"), slow_to_deflate(64 * 65536, 3)),
             write(os.path.join(src, "SMALL.IDX"), b"small " * 100)]

    window, app, frame = open_window(window_program, items, work, how)
    try:
        if app is None or not start_run(app, frame, output, 9, 1, "Type 2.0 - Aisin, Generation 5", True):
            return
        if not check(wait_for(lambda: progress_value(app) >= 1, 60) is not None, "the run has begun (%s)" % how):
            return
        if how == "cancel":
            cancel = find(frame, "push button", "CANCEL")
            check(enabled(cancel), "CANCEL is enabled during the run")
            press(cancel)
        else:
            check(close_as_the_window_manager_does(window.pid), "the window is asked to close")
        check(wait_for(lambda: window.poll() is not None, 30) is not None, "%s during the run ends the program" % how)
        check(folder_contents(output) == before, "%s during the run leaves the output folder as it was" % how)
    finally:
        end_window(window)


def tab_walk(app, keyboard, presses):
    """The names of the nodes Tab gives the focus to, `presses` times."""
    reached = []
    for _ in range(presses):
        keyboard.press("Tab")
        node = wait_for(lambda: focused(app), 3)
        reached.append(node.name if node is not None else None)
    return reached


def cancel_dialog(title, app, keyboard):
    """Closes the dialog captioned `title` by its Cancel button; the keyboard goes back to the
    main window."""
    dialog = dialog_titled(title, app)
    if dialog is not None:
        press(find(dialog, "push button", "Cancel"))
        wait_for(lambda: not showing(dialog), 5)
    keyboard.focus("Quor Compressor")


def keys(window_program, quor, work):
    """The window worked from the keyboard alone, with the keys its menus show."""
    src = os.path.join(work, "keys_src")
    items = [write(os.path.join(src, "A.DAT"), b"a" * 300), write(os.path.join(src, "B.DAT"), b"b" * 300)]
    added = write(os.path.join(src, "NEW.DAT"), b"new" * 100)
    index_folder = os.path.join(work, "keys_index")
    cli_entries(quor, [write(os.path.join(work, "keys_index_src", "MAP.DAT"), b"map" * 1000)], index_folder)
    window, app, frame = open_window(window_program, items, work, "keys")
    keyboard = None
    try:
        if app is None:
            return
        keyboard = Keyboard(window.pid)
        check(keyboard.focus("Quor Compressor"), "the window takes the keyboard focus")
        check_grid_columns(app, "English")

        keyboard.press("Alt_L", "f")
        menu = wait_for(lambda: showing_menu(app), 5)
        if check(menu is not None and menu.name == "File", "Alt+F opens the File menu"):
            keyboard.press("Escape")
            keyboard.press("Escape")  # the first closes the menu, the second leaves the menu bar
            check(wait_for(lambda: showing_menu(app) is None, 5) is not None, "Escape closes the File menu")

        reached = tab_walk(app, keyboard, 6)
        for name in ("File list", "Add File(s)", "Out Folder", "START"):
            check(name in reached, "Tab reaches %s: %s" % (name, reached))

        threads = find(app, "slider", "Number of Threads")
        keyboard.press("Alt_L", "s")
        if check(wait_for(lambda: showing(threads), 5) is not None, "Alt+S opens the settings panel"):
            keyboard.press("Escape")
            check(wait_for(lambda: not showing(threads), 5) is not None, "Escape closes the settings panel")
            node = wait_for(lambda: focused(app), 3)
            check(node is not None and node.name == "File list", "the list has the focus again: %s" % (node and node.name))

        # The list's own keys, with the focus in the list.
        names = entry_names(app)
        find(app, "tree").queryTable().addRowSelection(1)  # the row after the root
        keyboard.press("Delete")
        check(wait_for(lambda: entry_names(app) == names[1:], 5) is not None, "Delete removes %s" % names[0])
        keyboard.press("Control_L", "z")
        check(wait_for(lambda: entry_names(app) == names, 5) is not None, "Ctrl+Z (Undo) brings %s back" % names[0])
        for keys_pressed, what in ((("Shift_L", "F10"), "Shift+F10"), (("Menu",), "the menu key")):
            keyboard.press(*keys_pressed)
            if check(wait_for(lambda: keyboard.shows("Edit"), 5) is not None, "%s opens the list's context menu" % what):
                keyboard.press("Escape")
                check(wait_for(lambda: not keyboard.shows("Edit"), 5) is not None, "Escape closes the context menu")

        keyboard.press("Alt_L", "s")
        wait_for(lambda: showing(threads), 5)
        reached = tab_walk(app, keyboard, 8)
        check("Default" in reached and "OK" in reached, "Tab walks the settings panel to Default and OK: %s" % reached)
        keyboard.press("Escape")
        keyboard.press("Alt_L", "a")
        about = find(app, "image", "Quor Compressor picture")
        if check(wait_for(lambda: showing(about), 5) is not None, "Alt+A opens the About panel"):
            keyboard.press("Escape")
            check(wait_for(lambda: not showing(about), 5) is not None, "Escape closes the About panel")

        # START's first question, without an output folder: the folder browser.
        keyboard.press("F5")
        check(dialog_titled(FOLDER_BROWSER, app) is not None, "F5 (START) opens the folder browser")
        cancel_dialog(FOLDER_BROWSER, app, keyboard)

        keyboard.press("Control_L", "n")
        check(wait_for(lambda: list_cells(app) == ["New 05.CMP"], 5) is not None, "Ctrl+N (Create New) empties the list")
        keyboard.press("Control_L", "o")
        if answer_file_dialog("Open 05.CMP", os.path.join(index_folder, "05.CMP"), "Open", app, "Ctrl+O"):
            check(wait_for(lambda: list_cells(app) == ["05.CMP", "MAP.DAT"]) is not None, "the index is opened")
        keyboard.focus("Quor Compressor")
        keyboard.press("Insert")
        if answer_file_dialog("Add File(s)", added, "Open", app, "Insert"):
            check(wait_for(lambda: "NEW.DAT" in entry_names(app)) is not None, "the added file is listed")
        keyboard.focus("Quor Compressor")
        keyboard.press("Control_L", "a")
        check(dialog_titled("Add File(s)", app) is not None, "Ctrl+A opens the dialog 'Add File(s)'")
        cancel_dialog("Add File(s)", app, keyboard)

        # START again: an extension writes beside the index it opened, so no folder is asked for;
        # the type dialog comes at once, with the opened index's type marked.
        keyboard.press("Control_L", "Return")
        check_marked_type(app, keyboard, "  Select Compression Type", "type of the opened 05.CMP",
                          "Ctrl+Return (START), without a folder question,")

        press(find(app, "menu item", "Русский"))
        check_grid_columns(app, "Russian")
        keyboard.focus("Quor Compressor")
        keyboard.press("F5")
        check_marked_type(app, keyboard, "  Выберите тип сжатия", "тип открытого 05.CMP",
                          "F5 (СТАРТ)")

        keyboard.press("Control_L", "q")
        check(wait_for(lambda: window.poll() is not None, 10) is not None, "Ctrl+Q (Exit) ends the program")
    finally:
        if keyboard is not None:
            keyboard.close()
        end_window(window)


if __name__ == "__main__":
    main()
    if failures:
        print("%d check(s) failed" % len(failures))
        sys.exit(1)
    print("every check passed")
