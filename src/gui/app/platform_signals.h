// Ending the program when the system asks (logout, shutdown, kill). The
// embedded Firebird engine takes SIGTERM and SIGINT for itself, and the
// process would otherwise stay alive; here they end the event loops in
// order, so the database is closed as on a normal exit.
#pragma once

namespace vellamar::gui {

// Call after the database connection is open (the engine installs its own
// handlers when it first attaches). No effect where there are no signals.
void quitOnTerminationSignals();

} // namespace vellamar::gui
