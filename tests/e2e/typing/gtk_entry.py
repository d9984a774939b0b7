#!/usr/bin/python3
"""A GTK text field to type into: gtk_entry.py 3|4 [SWITCHES]. GTK 3 gives a
text view (an editor's widget), GTK 4 an entry. Prints "ready" once shown,
then "text:" and its whole text after every change (backslash and line end
escaped, so that it stays on one line), "return" when Return activates
the entry, and "active" whenever its window becomes the active one.

With SWITCHES (GTK 4 only), a second entry sits below the first, and once
the window is active the focus moves between the two that many times, one
move per main-loop turn, ending in the first; "switched" follows."""
import sys

import gi

version = sys.argv[1] if len(sys.argv) > 1 else "4"
switches = int(sys.argv[2]) if len(sys.argv) > 2 else 0
gi.require_version("Gtk", version + ".0")
from gi.repository import GLib, Gtk  # noqa: E402

GLib.set_prgname("LanmoGtk" + version)


def report(text):
    print("text:" + text.replace("\\", "\\\\").replace("\n", "\\n"), flush=True)


def report_active(window):
    window.connect("notify::is-active",
                   lambda w, _: w.get_property("is-active") and print("active", flush=True))


if version == "3":
    window = Gtk.Window(title="lanmo gtk3 text view")
    window.connect("destroy", Gtk.main_quit)
    view = Gtk.TextView()
    buffer = view.get_buffer()
    buffer.connect("changed", lambda b: report(b.get_text(*b.get_bounds(), True)))
    window.add(view)
    report_active(window)
    window.set_default_size(400, 200)
    window.show_all()
    print("ready", flush=True)
    Gtk.main()
else:
    def activate(app):
        window = Gtk.ApplicationWindow(application=app, title="lanmo gtk4 entry")
        entry = Gtk.Entry()
        report_active(window)
        if switches:
            other = Gtk.Entry()
            box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL)
            box.append(entry)
            box.append(other)
            window.set_child(box)
            moved = [0]
            started = [False]

            def move():
                moved[0] += 1
                (other if moved[0] % 2 else entry).grab_focus()
                if moved[0] < switches:
                    return True
                entry.grab_focus()
                print("switched", flush=True)
                return False

            def start(w, _):
                if w.get_property("is-active") and not started[0]:
                    started[0] = True
                    GLib.timeout_add(2, move)
            window.connect("notify::is-active", start)
        else:
            window.set_child(entry)
        entry.connect("changed", lambda e: report(e.get_text()))
        entry.connect("activate", lambda e: print("return", flush=True))
        window.present()
        print("ready", flush=True)

    app = Gtk.Application(application_id="org.lanmo.Gtk4Entry")
    app.connect("activate", activate)
    app.run([])
