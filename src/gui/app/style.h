// The program's visual style: a light slate look of our own on top of
// Qt's Fusion style.
#pragma once

class QApplication;

namespace vellamar::gui {

// Applies the style; false (and the system look kept) when it cannot.
bool applyStyle(QApplication &app);

} // namespace vellamar::gui
