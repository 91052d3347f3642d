#include "engine/platform/QuitSignals.h"

#include <csignal>
#include <initializer_list>

namespace lark {

namespace {

volatile std::sig_atomic_t quitRequested = 0;

void onQuitSignal(int) {
    quitRequested = 1;
}

}  // namespace

void QuitSignals::install() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction quit {};
        quit.sa_handler = onQuitSignal;
        sigemptyset(&quit.sa_mask);
        // Back to the default after the first: a second signal is not asked, it ends.
        quit.sa_flags = SA_RESETHAND | SA_RESTART;
        ::sigaction(signal, &quit, nullptr);
    }
}

bool QuitSignals::takeRequest() {
    if (!quitRequested) {
        return false;
    }
    quitRequested = 0;
    return true;
}

void QuitSignals::request() {
    quitRequested = 1;
}

}  // namespace lark
