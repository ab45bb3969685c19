#!/usr/bin/python3
"""Waits until a window whose title holds TEXT is shown on the X display, lets it draw, and
saves the screen area it covers as a PNG. For programs whose pictures cannot be taken from
inside (a Windows program under wine).

    x_window_shot.py TEXT OUT.png [TIMEOUT_SECONDS]

Exits with 1 when no such window appears in time."""
import struct
import sys
import time
import zlib

from Xlib import X, display


def title(d, window):
    name = window.get_full_text_property(d.get_atom("_NET_WM_NAME"))
    return name or window.get_wm_name() or ""


def find_window(d, text):
    stack = [d.screen().root]
    while stack:
        window = stack.pop()
        try:
            if text in title(d, window) and window.get_attributes().map_state == X.IsViewable:
                return window
            stack.extend(window.query_tree().children)
        except Exception:  # a window that went away while we looked
            continue
    return None


def write_png(path, width, height, rgb_rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    raw = b"".join(b"\0" + row for row in rgb_rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    text, out = sys.argv[1], sys.argv[2]
    timeout = float(sys.argv[3]) if len(sys.argv) > 3 else 60
    d = display.Display()
    deadline = time.monotonic() + timeout
    window = None
    while window is None and time.monotonic() < deadline:
        window = find_window(d, text)
        if window is None:
            time.sleep(0.5)
    if window is None:
        print(f"x_window_shot.py: no window titled '{text}' within {timeout:.0f} s", file=sys.stderr)
        return 1
    time.sleep(3)  # the first paint, the fonts
    root = d.screen().root
    geometry = window.get_geometry()
    origin = window.translate_coords(root, 0, 0)
    x, y = max(-origin.x, 0), max(-origin.y, 0)
    width = min(geometry.width, d.screen().width_in_pixels - x)
    height = min(geometry.height, d.screen().height_in_pixels - y)
    image = root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
    # 24-bit screens come as 4 bytes a pixel, blue first.
    data = image.data
    rows = []
    for row in range(height):
        line = data[row * width * 4:(row + 1) * width * 4]
        rgb = bytearray(width * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]
        rows.append(bytes(rgb))
    write_png(out, width, height, rows)
    print(f"{out}: {title(d, window)}, {width}x{height}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
