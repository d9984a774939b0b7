#pragma once

// The real panel started as a user starts it, on a private X server with
// openbox, and clicked with xdotool at spots given in panel coordinates.

#include "child_process.h"
#include "panel_window.h"
#include "x_session.h"

#include <memory>
#include <string>
#include <vector>

namespace lanmo::e2e {

// A point in the panel (356 × 237): the head row is 22 high, the input row
// starts at y 48, the grids area at y 82.
struct Spot {
    int x, y;
};

// A rectangle in the panel.
struct Area {
    int x, y, width, height;
};

// Controls every panel test clicks: the input row's last-character label
// and punctuation, the head's keys, the stroke keys (digit 1 to 5) and the
// first cell of the stroke mode's candidate grid (6 columns of 26 px,
// right of the 184-px left column).
inline constexpr Spot kLabel{3 + 182 + 12, 48 + 15};
inline constexpr Spot kComma{3 + 206 + 12, 48 + 15};
inline constexpr Spot kFullStop{3 + 326 + 12, 48 + 15};
inline constexpr Spot kBackspace{181 + 13, 8};
inline constexpr Spot kSpace{207 + 13, 8};
inline constexpr Spot kReturn{233 + 13, 8};
constexpr Spot StrokeKey(int digit) {
    return {3 + 14 + (digit - 1) * 28, 82 + 14};
}
inline constexpr Spot kFirstCandidate{3 + 188 + 14, 82 + 12};

// The head row is 22 high; the body's tab strip, input row (y 48) and grids
// area (y 82) follow.
inline constexpr int kGridsTop = 22 + 60;
inline constexpr int kInputRowTop = 22 + 26;

// The tab of an input mode (0 strokes … 5 handwriting).
constexpr Spot Tab(int mode) {
    return {3 + mode * 50 + 25, 22 + 13};
}

// Key grid cell in a mode whose left column starts with the key grid
// (pinyin: 35-px columns, four-corner: 28), or with one row above it.
constexpr Spot KeyCell(int row, int column, int columnWidth, int rowsAbove = 0) {
    return {3 + 1 + column * columnWidth + columnWidth / 2,
            kGridsTop + rowsAbove * 28 + 1 + row * 28 + 14};
}

// Candidate cell (26 × 23) right of the left column.
constexpr Spot CandidateCell(int row, int column) {
    return {3 + 188 + 1 + column * 26 + 13, kGridsTop + 1 + row * 23 + 11};
}

// Item of a drop-down list that opens under a button of the input row.
constexpr Spot ListItem(int buttonLeft, int item) {
    return {3 + buttonLeft + 37, kInputRowTop + 4 + 21 + 2 + item * 18 + 9};
}

// The grid of a whole table (symbols, alphabets): 12 columns of 26 px over
// the full width.
constexpr Spot TableCell(int row, int column) {
    return {3 + 19 + column * 26 + 13, kGridsTop + 1 + row * 23 + 11};
}

// A mapped tool tip of the panel's (Qt marks them with the EWMH type), or 0.
Window ShownToolTip(Display* x);

class PanelSession {
public:
    PanelSession() = default;
    // A bare X server for a window manager of the test's choice.
    explicit PanelSession(bool withWindowManager) : session(withWindowManager) {}
    explicit PanelSession(const ExistingServer& server) : session(server) {}

    std::map<std::string, std::string> Env() const {
        auto env = home_.Env(session.Env());
        for (const auto& [name, value] : extraEnv)
            env[name] = value;
        return env;
    }

    std::unique_ptr<ChildProcess> StartPanel();
    // Starts the panel and waits until it has loaded and shows; 0 if it
    // did not.
    Window Start();
    // Sends the panel started last the signal and waits until it has ended
    // and its window is gone; false if it did not end.
    bool EndPanel(int signal);

    std::string Picture();
    // The pixels of one area of the panel as the server shows them now.
    std::string Pixels(Area area);
    // Whether the panel's pixels show what it would paint afresh
    // (PanelShowsItsState). The screen is saved under `name` (none if
    // empty), and again after the repaint when they differ.
    bool ShowsItsState(const std::string& name);
    Spot Origin();
    bool Mapped();

    // The size the panel starts at, as the user's "大小" choice stored;
    // spots are scaled to it.
    void SetPanelSize(int percent);
    double Scale() const { return scale_; }
    // A spot of the panel on the screen.
    Spot OnScreen(Spot spot);

    void Xdotool(const std::vector<std::string>& args);
    // Moves the pointer there, then clicks (xdotool's click options, such as
    // "--repeat", "3", "--delay", "100", go before the button).
    void Click(Spot spot, int button = 1, const std::vector<std::string>& options = {});

    XSession session;
    Window window_ = 0;
    // More for the panel's environment (a Wayland session's variables).
    std::map<std::string, std::string> extraEnv;

private:
    PrivateHome home_{"lanmo-e2e"};
    std::unique_ptr<ChildProcess> panel_;
    double scale_ = 1.0;
};

} // namespace lanmo::e2e
