/*
 * Runs one compile with SIGINT, SIGTERM and SIGHUP set to write one line and end the process at
 * once, then restores the handlers and the signal mask found before.
 */
#include "driver/compilazione_interrompibile.h"

#ifndef _WIN32
#include <signal.h>
#include <unistd.h>
#endif

namespace scenario {

#ifndef _WIN32

namespace {

// Only async-signal-safe calls: write(2) and _exit(2).
extern "C" void termina_compilazione(int) {
  static constexpr char riga[] = "compila_scenario: interrotto\n";
  [[maybe_unused]] const ssize_t scritti = write(2, riga, sizeof riga - 1);
  _exit(0);
}

constexpr int segnali[] = {SIGINT, SIGTERM, SIGHUP};

}  // namespace

int compila_interrompibile(const std::function<int()>& compila) {
  struct sigaction nuova {};
  nuova.sa_handler = termina_compilazione;
  sigemptyset(&nuova.sa_mask);
  struct sigaction prima[3]{};
  sigset_t insieme;
  sigemptyset(&insieme);
  for (size_t i = 0; i < 3; ++i) {
    sigaction(segnali[i], &nuova, &prima[i]);
    sigaddset(&insieme, segnali[i]);
  }
  // A signal held since the last look ends the run here, before the compile.
  sigset_t maschera;
  // The caller's mask is saved in maschera so it can be put back after the compile.
  pthread_sigmask(SIG_UNBLOCK, &insieme, &maschera);
  const int stato = compila();
  // The mask goes back before the handlers, so a signal arriving in between is held rather than
  // delivered to termina_compilazione.
  pthread_sigmask(SIG_SETMASK, &maschera, nullptr);
  for (size_t i = 0; i < 3; ++i) sigaction(segnali[i], &prima[i], nullptr);
  return stato;
}

#else

int compila_interrompibile(const std::function<int()>& compila) { return compila(); }

#endif

}  // namespace scenario
