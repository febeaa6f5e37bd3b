#!/usr/bin/python3
"""Drives one collection on the real program under X as a user does, and times it.

Usage: drive_real_program.py PROGRAM ADDRESS WORKDIR [PEER_PID...]

Starts PROGRAM in WORKDIR on $DISPLAY, clicks into the address box, selects
its text and types ADDRESS, right-clicks the buyer list and chooses "开始"
from the pop-up menu with the keyboard. The time runs from the key press that
chooses it until the X server reports the next top-level window (the box that
ends the run) mapped. Then it closes the box, chooses "导出" so that the
caller can count the rows in WORKDIR/kestrova.txt, closes that box, reads the
program's peak memory and closes the main window.

Prints one line: the run's seconds; the program's peak resident memory in
KiB; the seconds the program spent on a processor during the run and waiting
for one, and its page faults in the run; and the processor seconds of each
PEER_PID (the X server, the web server) during the run. Exits with an error
when a window does not come or go in time. With VORMELIS_REAL_RUN_PERF set
to a file name, the run is recorded there by perf with DWARF call graphs
(program and peers; the run is slower for it).

Input goes through the XTEST extension, so the program gets the same events as
from a keyboard and a mouse. Maps are seen as MapNotify events on the root
window, sent when the server carries out the program's map request; the wait
blocks on the X connection, so each end of the time is taken within about
0.2 ms (a round trip to Xvfb) of the event.
"""

import glob
import os
import select
import signal
import subprocess
import sys
import time

from Xlib import X, XK, display
from Xlib.ext import xtest
from Xlib.protocol import event

# Points inside the address box and inside the buyer list: the form's client
# area is a fixed 332 x 416 pixels with these controls at fixed places.
ADDRESS_BOX = (164, 39)
BUYER_LIST = (164, 232)
# How long any one step may take before the run is given up as broken.
STEP_LIMIT = 120.0
# Lets a window just mapped paint and take input, outside the timing.
SETTLE = 0.3


class Driver:
    def __init__(self):
        self.d = display.Display()
        self.root = self.d.screen().root
        # Maps and unmaps of every top-level window: there is no window
        # manager, so the program's windows are the root's children.
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.d.sync()

    def next_event(self, wanted):
        deadline = time.monotonic() + STEP_LIMIT
        while time.monotonic() < deadline:
            while self.d.pending_events():
                e = self.d.next_event()
                if wanted(e):
                    return e
            select.select([self.d], [], [], max(0.0, deadline - time.monotonic()))
        sys.exit("drive_real_program: no window came or went in time")

    def mapped(self, override=False, other_than=None):
        """Waits for a top-level window to be mapped; pop-up menus override
        the window manager, the main window and message boxes do not."""
        return self.next_event(
            lambda e: e.type == X.MapNotify and bool(e.override) == override
            and e.window != other_than).window

    def unmapped(self, window):
        self.next_event(lambda e: e.type == X.UnmapNotify and e.window == window)

    def press(self, keysym, shift=False, control=False):
        held = [XK.XK_Shift_L] * shift + [XK.XK_Control_L] * control
        for modifier in held:
            xtest.fake_input(self.d, X.KeyPress, self.d.keysym_to_keycode(modifier))
        code = self.d.keysym_to_keycode(keysym)
        xtest.fake_input(self.d, X.KeyPress, code)
        xtest.fake_input(self.d, X.KeyRelease, code)
        for modifier in reversed(held):
            xtest.fake_input(self.d, X.KeyRelease, self.d.keysym_to_keycode(modifier))
        self.d.flush()

    def type_text(self, text):
        for char in text:
            # A printable ASCII character is its own keysym; Shift is needed
            # where it is not the key's first symbol.
            keysym = ord(char)
            code = self.d.keysym_to_keycode(keysym)
            self.press(keysym, shift=self.d.keycode_to_keysym(code, 0) != keysym)

    def click(self, window, point, button):
        origin = self.root.translate_coords(window, 0, 0)
        xtest.fake_input(self.d, X.MotionNotify, x=origin.x + point[0], y=origin.y + point[1])
        xtest.fake_input(self.d, X.ButtonPress, button)
        xtest.fake_input(self.d, X.ButtonRelease, button)
        self.d.flush()

    def open_menu_at_item(self, main, item):
        """Opens the list's pop-up menu and moves to its item'th command."""
        self.click(main, BUYER_LIST, 3)
        self.mapped(override=True)
        time.sleep(SETTLE)
        for _ in range(item):
            self.press(XK.XK_Down)

    def close_box(self, box):
        time.sleep(SETTLE)
        self.press(XK.XK_Return)
        self.unmapped(box)

    def close_window(self, window):
        """Asks the window to close, as a window manager's close button does."""
        protocols = self.d.intern_atom("WM_PROTOCOLS")
        delete = self.d.intern_atom("WM_DELETE_WINDOW")
        window.send_event(event.ClientMessage(
            window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0])))
        self.d.flush()


def processor_seconds(pid):
    """Returns the seconds all threads of the process have run on a processor
    and waited for one, from the scheduler's own nanosecond counts."""
    ran = waited = 0
    for stat in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        with open(stat) as counts:
            fields = counts.read().split()
        ran, waited = ran + int(fields[0]), waited + int(fields[1])
    return ran / 1e9, waited / 1e9


def page_faults(pid):
    """Returns the process's minor page faults so far: each first touch of a
    page of memory costs one."""
    with open(f"/proc/{pid}/stat") as stat:
        # The fields after the command name, which is in parentheses.
        return int(stat.read().rsplit(")", 1)[1].split()[7])


def start_perf(pids):
    output = os.environ.get("VORMELIS_REAL_RUN_PERF")
    if not output:
        return None
    # DWARF call graphs: the Release build keeps no frame pointers.
    perf = subprocess.Popen(["perf", "record", "-q", "--call-graph", "dwarf", "-o", output,
                             "-p", ",".join(map(str, pids))])
    time.sleep(1.0)  # until it has attached to every thread
    return perf


def stop_perf(perf):
    if perf is not None:
        perf.send_signal(signal.SIGINT)
        perf.wait()


def peak_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def main():
    program, address, workdir = sys.argv[1:4]
    peers = [int(pid) for pid in sys.argv[4:]]
    driver = Driver()
    process = subprocess.Popen([program], cwd=workdir)
    try:
        main_window = driver.mapped()
        time.sleep(SETTLE)
        driver.click(main_window, ADDRESS_BOX, 1)
        driver.press(ord("a"), control=True)  # the typing replaces the old address
        driver.type_text(address)

        driver.open_menu_at_item(main_window, 1)  # "开始"
        perf = start_perf([process.pid] + peers)
        before = [processor_seconds(pid) for pid in [process.pid] + peers]
        faults = page_faults(process.pid)
        started = time.perf_counter()
        driver.press(XK.XK_Return)
        box = driver.mapped(other_than=main_window)
        seconds = time.perf_counter() - started
        after = [processor_seconds(pid) for pid in [process.pid] + peers]
        faults = page_faults(process.pid) - faults
        stop_perf(perf)
        (ran, waited), *peers_ran = [
            (a[0] - b[0], a[1] - b[1]) for a, b in zip(after, before)]
        driver.close_box(box)

        driver.open_menu_at_item(main_window, 2)  # "导出", after a separator
        driver.press(XK.XK_Return)
        driver.close_box(driver.mapped(other_than=main_window))

        peak = peak_kib(process.pid)
        driver.close_window(main_window)
        process.wait(timeout=STEP_LIMIT)
        print(f"{seconds:.4f} {peak} {ran:.4f} {waited:.4f} {faults}",
              *(f"{peer[0]:.4f}" for peer in peers_ran))
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


if __name__ == "__main__":
    main()
