// Ctrl-C during a watch's compile ends the run at once, with status 0;
// between compiles the signals are held again for the watcher.
#include "driver/compilazione_interrompibile.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>

namespace scenario {
namespace {

TEST(CompilazioneInterrompibile, CtrlCDuranteLaCompilazioneTermina) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const int segnale : {SIGINT, SIGTERM, SIGHUP}) {
    EXPECT_EXIT(
        {
          sigset_t s;
          sigemptyset(&s);
          sigaddset(&s, segnale);
          pthread_sigmask(SIG_BLOCK, &s, nullptr);  // as the watcher holds it
          compila_interrompibile([segnale] {
            raise(segnale);
            return 3;  // never reached
          });
          std::_Exit(7);
        },
        ::testing::ExitedWithCode(0), "compila_scenario: interrotto\n");
  }
}

TEST(CompilazioneInterrompibile, DopoLaCompilazioneISegnaliSonoDiNuovoTrattenuti) {
  sigset_t s;
  sigemptyset(&s);
  sigaddset(&s, SIGINT);
  sigset_t prima;
  pthread_sigmask(SIG_BLOCK, &s, &prima);
  EXPECT_EQ(compila_interrompibile([] { return 3; }), 3);
  sigset_t dopo;
  pthread_sigmask(SIG_SETMASK, nullptr, &dopo);
  EXPECT_EQ(sigismember(&dopo, SIGINT), 1);
  // Held again: a Ctrl-C now waits for the watcher, which reads it.
  raise(SIGINT);
  sigset_t pendenti;
  sigpending(&pendenti);
  EXPECT_EQ(sigismember(&pendenti, SIGINT), 1);
  const timespec subito{0, 0};
  EXPECT_EQ(sigtimedwait(&s, nullptr, &subito), SIGINT);
  pthread_sigmask(SIG_SETMASK, &prima, nullptr);
}

}  // namespace
}  // namespace scenario

#endif  // _WIN32
