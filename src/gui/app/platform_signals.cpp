#include "gui/app/platform_signals.h"

#include <QCoreApplication>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace vellamar::gui {

#ifdef Q_OS_UNIX
namespace {
int g_pipe[2] = {-1, -1};

extern "C" void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(g_pipe[0], &byte, 1);
}

void installHandlers()
{
    struct sigaction sa = {};
    sa.sa_handler = onTerminationSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &sa, nullptr);
}
} // namespace

void quitOnTerminationSignals()
{
    if (g_pipe[0] >= 0) {
        // The engine puts its own handlers in place when it starts; take
        // the signals back.
        installHandlers();
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char byte = 0;
        [[maybe_unused]] const auto n = ::read(g_pipe[1], &byte, 1);
        // Every running event loop ends, the open windows return, and the
        // program leaves through its normal path. Should the engine not let
        // go of the database in time, end anyway: the file stays consistent,
        // as after a power cut.
        std::thread([] {
            std::this_thread::sleep_for(std::chrono::seconds(3));
            std::_Exit(0);
        }).detach();
        QCoreApplication::exit(0);
    });
    installHandlers();
}
#else
void quitOnTerminationSignals()
{
}
#endif

} // namespace vellamar::gui
