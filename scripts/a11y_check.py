#!/usr/bin/python3
"""Drives the Quor Compressor window from outside, through its accessibility tree (AT-SPI), as a
screen reader or a UI automation tool would, and checks what it shows.

Run it through scripts/a11y_check.sh, which gives it a virtual display and a session bus:
    scripts/a11y_check.sh [WINDOW_PROGRAM [QUOR_PROGRAM]]

It starts the window with files and a folder on its command line, compares the entries with
those the command line builds from the same files, chooses the output folder in the folder
browser, deletes a node and undoes it, opens an index made by the command line, adds a file in
the file dialog, switches to Russian and leaves by File > Exit. Prints one line per check and
exits 1 when one failed.
"""

import json
import os
import subprocess
import sys
import tempfile
import time

import pyatspi

SEPARATOR = "     |->  "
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


def list_cells(app):
    tree = find(app, "tree")
    return [c.name for c in children(tree) if c.getRoleName() == "table cell"]


def entry_names(app):
    # The first cell is the root; the others show the entry name before the separator.
    return [cell.split(SEPARATOR)[0] for cell in list_cells(app)[1:]]


def dialog_titled(title):
    def look():
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.name != "Quor Compressor":
                continue
            for window in children(app):
                if window.getRoleName() in ("dialog", "frame", "file chooser") and window.name == title:
                    return window
        return None
    return wait_for(look)


def answer_file_dialog(title, typed, button):
    dialog = dialog_titled(title)
    if not check(dialog is not None, "the dialog %r opens" % title):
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


def main():
    window_program = sys.argv[1] if len(sys.argv) > 1 else "build/dev/app/quor-compressor"
    quor = sys.argv[2] if len(sys.argv) > 2 else "build/dev/cli/quor"
    with tempfile.TemporaryDirectory(prefix="quor-a11y-") as work:
        drive(window_program, quor, work)


def drive(window_program, quor, work):
    src = make_files(work)
    output = os.path.join(work, "out")
    os.makedirs(output)

    items = [os.path.join(src, "Road.idx"), os.path.join(src, "a.dat"), os.path.join(src, "more")]
    expected = cli_entries(quor, items, os.path.join(work, "cli_out"))
    cli_entries(quor, [os.path.join(work, "index_src", n) for n in ("MAP.DAT", "CITY.IDX")],
                os.path.join(work, "index_out"))
    index = os.path.join(work, "index_out", "05.CMP")

    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", XDG_CONFIG_HOME=os.path.join(work, "config"),
               QT_QPA_PLATFORMTHEME="")
    window = subprocess.Popen([window_program] + items, env=env)
    try:
        app = wait_for(lambda: next((a for a in pyatspi.Registry.getDesktop(0)
                                     if a is not None and a.name == "Quor Compressor"), None), 30)
        if not check(app is not None, "the window appears on the accessibility bus"):
            return
        frame = wait_for(lambda: find(app, "frame", "Quor Compressor"))
        wait_for(lambda: len(list_cells(app)) > 1)

        # Files from the command line, as a drop: the same entries, in the same order, as the
        # command line builds from the same files.
        check(entry_names(app) == expected, "entries from the command line %s match quor's %s"
              % (entry_names(app), expected))
        count = "%d file(s)" % len(expected)
        check(find(frame, "label", count) is not None, "the status bar panel reads %r" % count)
        start = find(frame, "push button", "START")
        check(enabled(start), "START is enabled with new files listed")
        check(not enabled(find(app, "menu item", "Open 05.CMP")), "Open 05.CMP is disabled with new files listed")

        # The output folder, chosen in the folder browser.
        press(find(frame, "push button", "Out Folder"))
        if answer_file_dialog("Select folder for saving the compressed files", output, "Choose"):
            check(wait_for(lambda: find(frame, "label", "Output Folder: " + output)) is not None,
                  "the bottom bar shows the output folder")

        # Delete the first entry through the Edit menu, then undo it.
        first = entry_names(app)[0]
        tree = find(app, "tree")
        tree.queryTable().addRowSelection(1)  # the row after the root
        press(find(app, "menu item", "Delete"))
        check(wait_for(lambda: first not in entry_names(app)) is not None, "Delete removes %s" % first)
        check(wait_for(lambda: find(frame, "label", "1 File(s) deleted.")) is not None, "the panel counts the deletion")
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
            check(wait_for(lambda: find(frame, "label", "1 File(s) added or replaced.")) is not None,
                  "the panel counts the added file")

        # Russian: the same controls under their Russian captions.
        press(find(app, "menu item", "Русский"))
        check(wait_for(lambda: find(frame, "push button", "Добавить")) is not None, "Add File(s) reads Добавить")
        check(find(frame, "push button", "СТАРТ") is not None, "START reads СТАРТ")
        check(find(app, "menu item", "Открыть 05.CMP") is not None, "Open 05.CMP reads Открыть 05.CMP")

        press(find(app, "menu item", "Выход"))
        check(wait_for(lambda: window.poll() is not None, 10) is not None, "File > Exit ends the program")
    finally:
        if window.poll() is None:
            window.terminate()
            window.wait(10)


if __name__ == "__main__":
    main()
    if failures:
        print("%d check(s) failed" % len(failures))
        sys.exit(1)
    print("every check passed")
