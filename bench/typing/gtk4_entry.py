#!/usr/bin/python3
"""A GTK 4 entry to type into: prints "ready" once shown, then its whole
text after every change, one line each."""
import gi

gi.require_version("Gtk", "4.0")
from gi.repository import GLib, Gtk  # noqa: E402

GLib.set_prgname("LanmoGtk4")


def activate(app):
    window = Gtk.ApplicationWindow(application=app, title="lanmo gtk4 entry")
    entry = Gtk.Entry()
    window.set_child(entry)
    entry.connect("changed", lambda e: print(e.get_text(), flush=True))
    window.present()
    print("ready", flush=True)


app = Gtk.Application(application_id="org.lanmo.Gtk4Entry")
app.connect("activate", activate)
app.run([])
