#include "app/ExitSignals.h"

#include <csignal>

#include <signal.h>

namespace Crushline::App {
namespace {

volatile std::sig_atomic_t g_signal = 0;

extern "C" void OnExitSignal(int signal) {
    if (g_signal != 0) {
        // Asked twice: the game seems stuck, so let the default action end it.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_signal = signal;
}

}  // namespace

void ExitSignals::Install() {
    struct sigaction action {};
    action.sa_handler = OnExitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocking wait returns so the loop sees the request
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool ExitSignals::Requested() {
    return g_signal != 0;
}

int ExitSignals::Signal() {
    return g_signal;
}

void ExitSignals::ResetForTests() {
    g_signal = 0;
}

}  // namespace Crushline::App
