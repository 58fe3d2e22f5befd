# SPDX-License-Identifier: GPL-3.0-or-later
"""The pictures of docs/screenshots: the real program on an X display with a
window manager, driven through the accessibility bus (the windows' own buttons
and menu entries) and the keyboard, as a user would.

Run by packaging/screenshots.sh inside Xvfb, openbox and a session bus, with
the system's python3 (pyatspi):
    screenshots.py BUILD_DIR OUTPUT_DIR LOCALE...
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

# The loan the pictures show, and the extra payment typed in its shown year.
LOAN = ["--amount", "250000", "--rate", "6.5", "--term", "30", "--start", "06/01/2020"]
NAME = {"en_US": "Our house", "de_DE": "Unser Haus"}
EXTRA = "5000"
WAIT_SECONDS = 20


def wait_for(what, find):
    """The first non-empty answer of find(), or a failure naming `what`."""
    deadline = time.monotonic() + WAIT_SECONDS
    while time.monotonic() < deadline:
        try:
            found = find()
        except Exception:  # the tree changes while it is read
            found = None
        if found:
            return found
        time.sleep(0.1)
    sys.exit(f"screenshots: no {what} after {WAIT_SECONDS} s")


def descendants(node, depth=0):
    if node is None or depth > 14:
        return
    yield node
    for i in range(node.childCount):
        yield from descendants(node.getChildAtIndex(i), depth + 1)


def program():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "Quorvale":
            return app
    return None


def control(role, name, showing=True, within=None, prefix=False, skip_role=None):
    """The control of that role ("frame|dialog": either; None: any) and name in the program (or
    in the window `within`), waited for."""

    def find():
        for node in descendants(within or program()):
            # Names compared without their blanks at either end.
            shown = node.name.strip()
            named = shown.startswith(name) if prefix else shown == name
            kind = node.getRoleName()
            if (role is None or kind in role.split("|")) and kind != skip_role and named:
                if not showing or node.getState().contains(pyatspi.STATE_SHOWING):
                    return node
        return None

    return wait_for(f"{role} '{name}'", find)


def press(role, name, showing=True, within=None):
    node = control(role, name, showing, within)
    node.queryAction().doAction(0)


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def fill(window, label, text):
    """Types `text` into the box to the right of the label (or of a group's
    title) that starts with `label`, as a user would."""
    # The caption itself, not the box that a screen reader names after it.
    x, y, w, h = extents(control(None, label, within=window, prefix=True, skip_role="text"))
    anchor = y + min(h, 20) / 2   # a group's title is its top line

    def right_of_label(node):
        return extents(node)[0] >= x + min(w, 120) - 2

    def distance(node):
        bx, by, bw, bh = extents(node)
        return abs(by + min(bh, 24) / 2 - anchor), bx

    boxes = [n for n in descendants(window) if n.getRoleName() == "text"
             and n.getState().contains(pyatspi.STATE_SHOWING) and right_of_label(n)]
    if not boxes:
        sys.exit(f"screenshots: no box beside '{label}'")
    box = min(boxes, key=distance)
    box.queryComponent().grabFocus()
    settle(0.2)
    keys("ctrl+a")
    type_text(text)


def settle(seconds=0.8):
    # Time for the window manager and Qt to draw what the last step opened.
    time.sleep(seconds)


def keys(*sequence):
    subprocess.run(["xdotool", "key", "--delay", "60", *sequence], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "60", text], check=True)


def shoot(folder, name, locale):
    """The screen, cut to what the windows cover, as NAME-LOCALE.png."""
    settle()
    target = os.path.join(folder, f"{name}-{locale}.png")
    subprocess.run(["import", "-window", "root", "-trim", "+repage", target], check=True)
    print(f"  {target}")


def close_active_window():
    keys("Escape")
    settle(0.4)


def session(build, folder, locale):
    home = tempfile.mkdtemp(prefix="quorvale-screenshots-")
    # Named from the folder the program starts in, so that the picture shows
    # the file's name rather than a scratch folder.
    loan = "Home.qvr" if locale == "en_US" else "Haus.qvr"
    subprocess.run([os.path.join(build, "cli", "quorvale-cli"), "new", *LOAN, "--name", NAME[locale], "-o", loan],
                   check=True, cwd=home)
    env = dict(os.environ, QUORVALE_HOME=home, LANG=f"{locale}.UTF-8", LC_ALL=f"{locale}.UTF-8",
               QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    env.pop("QUORVALE_LOCALE", None)
    app = subprocess.Popen([os.path.join(build, "app", "quorvale"), loan], env=env, cwd=home)
    try:
        # Start-up shows the loan year of today.
        control("frame", "Quorvale 98")
        control("label", "Interest Saved")
        shoot(folder, "main-window", locale)

        # An extra payment in the year's first row (which has the focus), then Update.
        type_text(EXTRA)
        keys("Tab")
        press("push button", "Update")
        wait_for("an update", lambda: not control("push button", "Update").getState().contains(pyatspi.STATE_ENABLED))
        shoot(folder, "year-updated", locale)

        press("push button", "Mortgage Chart")
        control("frame", "Mortgage Chart")
        shoot(folder, "mortgage-chart", locale)
        press("push button", "Summary Chart")
        control("frame", "Mortgage Summary")
        shoot(folder, "summary-chart", locale)

        # The print dialog, then the preview of its first report.
        press("push button", "Print")
        # Preview opens its menu of the four reports: by the keyboard, since
        # the menu holds the accessibility call until it closes.
        control("push button", "Preview").queryComponent().grabFocus()
        settle(0.4)
        keys("space")
        settle(0.4)
        keys("Down", "Return")
        settle(1.5)
        shoot(folder, "print-preview", locale)
        close_active_window()
        close_active_window()

        # The calculators with a question asked, in the settings' own forms.
        comma = locale == "de_DE"
        press("push button", "Loan Calculator")
        calculator = control("frame|dialog", "Loan Calculator")
        fill(calculator, "Amount of Loan (", "250000")   # its currency follows
        fill(calculator, "Interest Rate (%)", "6,5" if comma else "6.5")
        fill(calculator, "Years In Loan", "30")
        press("push button", "Calculate", within=calculator)
        shoot(folder, "loan-calculator", locale)
        close_active_window()
        press("push button", "Loan Prequalifier")
        prequalifier = control("frame|dialog", "Loan Prequalifier")
        for label, value in (("Gross Salary or Wages:", "9000"), ("Other Salary or Wages:", "2500"),
                             ("Automobile Payments:", "350"), ("Credit Card Payments:", "120"),
                             ("Years of Loan:", "30"), ("Interest Rate (%):", "6,5" if comma else "6.5"),
                             ("Total Down Payment:", "60000")):
            fill(prequalifier, label, value)
        keys("Tab")
        shoot(folder, "prequalifier", locale)
        close_active_window()

        press("menu item", "Extra Payment Plan\u2026", showing=False)
        control("push button", "Cancel")   # the plan's own proposal, with its preview
        shoot(folder, "extra-plan", locale)
        close_active_window()
    finally:
        app.terminate()
        app.wait(timeout=10)
        shutil.rmtree(home, ignore_errors=True)


def main():
    build, folder, *locales = sys.argv[1:]
    os.makedirs(folder, exist_ok=True)
    for locale in locales:
        print(f"screenshots in {locale}:")
        session(os.path.abspath(build), folder, locale)


if __name__ == "__main__":
    main()
