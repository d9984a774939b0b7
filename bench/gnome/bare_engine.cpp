// The least an IBus engine does to type: for each byte written to its FIFO
// it commits "，" into the field that has the focus. The GNOME benchmark
// weighs the panel's route against it. ibus-daemon starts it from
// bare_engine.xml; it makes the FIFO given (a process id would be of the
// session's PID namespace, useless to the benchmark outside it).

#include <fcntl.h>
#include <glib-unix.h>
#include <ibus.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

struct Engine {
    IBusBus* bus = nullptr;
    IBusEngine* focused = nullptr; // a field's, not the fake context's
    unsigned made = 0;
};

void FocusIn(IBusEngine* engine, const gchar*, const gchar* client, gpointer data) {
    static_cast<Engine*>(data)->focused = g_strcmp0(client, "fake") == 0 ? nullptr : engine;
}

// Until ibus-daemon knows the engine has focus ids, as in the panel.
void FocusInWithoutId(IBusEngine* engine, gpointer data) {
    static_cast<Engine*>(data)->focused = engine;
}

void FocusOut(IBusEngine* engine, gpointer data) {
    auto* self = static_cast<Engine*>(data);
    if (self->focused == engine)
        self->focused = nullptr;
}

void FocusOutId(IBusEngine* engine, const gchar*, gpointer data) {
    FocusOut(engine, data);
}

IBusEngine* Create(IBusFactory*, const gchar* name, gpointer data) {
    auto* self = static_cast<Engine*>(data);
    const std::string path = "/org/freedesktop/IBus/Engine/" + std::to_string(++self->made);
    auto* engine = static_cast<IBusEngine*>(g_object_new(
        IBUS_TYPE_ENGINE, "engine-name", name, "object-path", path.c_str(), "connection",
        ibus_bus_get_connection(self->bus), "has-focus-id", TRUE, nullptr));
    g_signal_connect(engine, "focus-in-id", G_CALLBACK(FocusIn), self);
    g_signal_connect(engine, "focus-in", G_CALLBACK(FocusInWithoutId), self);
    g_signal_connect(engine, "focus-out-id", G_CALLBACK(FocusOutId), self);
    g_signal_connect(engine, "focus-out", G_CALLBACK(FocusOut), self);
    g_signal_connect(engine, "destroy", G_CALLBACK(FocusOut), self);
    return engine;
}

gboolean Commit(gint fd, GIOCondition, gpointer data) {
    auto* self = static_cast<Engine*>(data);
    char bytes[64];
    for (ssize_t n = ::read(fd, bytes, sizeof bytes); n > 0; --n)
        if (self->focused)
            ibus_engine_commit_text(self->focused, ibus_text_new_from_string("，"));
    return G_SOURCE_CONTINUE;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: gnome_bare_engine FIFO\n", stderr);
        return 2;
    }
    ibus_init();
    Engine self;
    self.bus = ibus_bus_new();
    if (!ibus_bus_is_connected(self.bus))
        return 1;
    g_signal_connect(self.bus, "disconnected", G_CALLBACK(ibus_quit), nullptr);
    IBusFactory* factory = ibus_factory_new(ibus_bus_get_connection(self.bus));
    g_signal_connect(factory, "create-engine", G_CALLBACK(Create), &self);
    if (ibus_bus_request_name(self.bus, "org.freedesktop.IBus.LanmoBare", 0) == 0)
        return 1;
    // Read and write, so that it never reads an end while no writer is open.
    ::unlink(argv[1]);
    if (::mkfifo(argv[1], 0600) != 0)
        return 1;
    const int fifo = ::open(argv[1], O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fifo < 0)
        return 1;
    g_unix_fd_add(fifo, G_IO_IN, Commit, &self);
    ibus_main();
    ::close(fifo);
    return 0;
}
