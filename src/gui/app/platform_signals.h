// Ending the program when the system asks (logout, shutdown, kill). The
// embedded Firebird engine takes SIGTERM and SIGINT for itself, and the
// process would otherwise stay alive; here they end the event loops in
// order, so the database is closed as on a normal exit.
#pragma once

namespace vellamar::gui {

// Call at start-up, and again whenever the engine may have started (after
// the connection is opened or has failed): the engine installs its own
// handlers when it first attaches, and each call takes the signals back.
// No effect where there are no signals.
void quitOnTerminationSignals();

} // namespace vellamar::gui
