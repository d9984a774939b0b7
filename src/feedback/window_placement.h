#pragma once

#include <QRect>

class QWidget;

namespace lanmo::feedback {

// The panel stays above every ordinary window; the program's own dialogs and
// notices are placed clear of it so that neither covers the other.

// The window to keep clear of; none until the panel exists.
void SetPanelWindow(QWidget* panel);
QWidget* PanelWindow();
// The panel's frame on screen; empty while it is hidden or absent.
QRect PanelFrame();

inline constexpr int kPanelGap = 8;

// A place for a window whose frame is `size`: beside `avoid` (left, right,
// above, below: the first side with room), inside `available`. Where no side
// has room, the place inside `available` that overlaps `avoid` least.
// Centred in `available` when `avoid` is empty.
QRect PlaceBeside(const QRect& avoid, QSize size, const QRect& available);

// `preferred` itself when it is clear of `avoid`; otherwise moved beside
// `avoid` along one axis (left, up, right, down: the first that stays inside
// `available`), else `preferred`.
QRect MoveClearOf(const QRect& preferred, const QRect& avoid, const QRect& available);

// For a dialog of the program: kept above the panel and placed beside it
// each time it is shown, and again whenever it grows into the panel or off
// the screen. Call before the dialog is first shown.
void KeepBesidePanel(QWidget* dialog);

} // namespace lanmo::feedback
