// Where a shown window really stands on the screen.
#pragma once

#include <QPoint>
#include <optional>

class QWidget;

namespace vellamar::gui {

// The top-left corner of a shown top-level window's own area (not its
// frame) as the display server has it, in Qt's coordinates. Under X11 with
// a window manager, Qt's copy of a newly shown window's position is now and
// then left at the place the manager first mapped it (the screen's corner)
// while the window stands elsewhere; this asks the server. Empty on other
// platforms, for hidden windows, or when the server cannot tell.
std::optional<QPoint> serverPosition(const QWidget *window);

} // namespace vellamar::gui
