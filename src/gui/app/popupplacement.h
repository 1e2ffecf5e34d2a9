// Drop-down lists that open where their box really is.
#pragma once

class QApplication;

namespace vellamar::gui {

// Watches every combo box list as it opens and, when the display server
// has the box's window somewhere other than where Qt believes it stands
// (see serverposition.h), moves the list by the difference, so it drops
// right under its box instead of in a corner of the screen.
void installPopupPlacement(QApplication &app);

} // namespace vellamar::gui
