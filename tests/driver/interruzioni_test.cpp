// The real program killed (SIGKILL) at random moments of a run, in a
// directory holding the outputs of an earlier run: after every kill each
// output is the earlier one or the new one, whole, never missing nor cut; a
// source or a temporary the kill left behind is harmless, and the next normal
// run completes with every output new. The moments come from a fixed seed.
#if !defined(_WIN32)

#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "avvio_programma.h"
#include "cartella_prova.h"
#include "sources/dati_linea.h"
#include "sources/dati_treno.h"
#include "sources/nomi_file.h"
#include "sources/scrittore_testo.h"
#include "uscite_prova.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;
using namespace prova;

void attendi(std::chrono::nanoseconds d) {
  timespec t{static_cast<time_t>(d.count() / 1000000000),
             static_cast<long>(d.count() % 1000000000)};
  while (nanosleep(&t, &t) != 0) {
  }
}

// How the directory looks after a kill.
struct dopo_uccisione {
  size_t nuove = 0;  // outputs already replaced
  bool temporanei = false;
  bool sorgenti = false;
};

// Every output the earlier one or the new one, byte for byte; a source left
// behind is whole too (it is replaced the same way); any other file is a
// temporary of ours or the program itself.
dopo_uccisione controlla_cartella(const fs::path& cartella,
                                  const std::map<std::string, std::string>& nuove) {
  dopo_uccisione d;
  const nomi_file n = nomi_file::predefiniti();
  const std::map<std::string, std::string> sorgenti = {
      {n.sorgente_linea(), componi_testo(righe_linea())},
      {n.sorgente_treno(), componi_testo(righe_treno())}};
  for (const std::string& u : uscite_predefinite()) {
    SCOPED_TRACE(u);
    if (!fs::is_regular_file(cartella / u)) {
      ADD_FAILURE() << "output missing";
      continue;
    }
    const std::string c = leggi(cartella / u);
    if (c == precedente(u)) continue;
    EXPECT_EQ(c.size(), nuove.at(u).size()) << "output cut";
    EXPECT_TRUE(c == nuove.at(u)) << "neither the earlier nor the new output";
    ++d.nuove;
  }
  for (const auto& v : fs::directory_iterator(cartella)) {
    const std::string nome = v.path().filename().string();
    if (v.path().extension() == ".nuovo" || v.path().extension() == ".vecchio" ||
        nome == ".compila_scenario.blocco" || nome == ".compila_scenario.giornale") {
      // A temporary, or the lock file or the journal of a run killed while
      // holding them.
      d.temporanei = true;
    } else if (auto s = sorgenti.find(nome); s != sorgenti.end()) {
      d.sorgenti = true;
      EXPECT_EQ(leggi(v.path()), s->second) << nome << " left cut";
    } else {
      EXPECT_TRUE(nome == "compila_scenario" || nuove.count(nome) != 0)
          << "unexpected file " << nome;
    }
  }
  return d;
}

TEST(Interruzioni, UnaRunUccisaInQualunqueMomentoNonLasciaUsciteRotte) {
  cartella_unica c;
  const fs::path cartella = c / "programma";
  const fs::path eseguibile = copia_programma(cartella);
  const fs::path errori = c / "errori.txt";

  // A complete run gives the new outputs, and the span over which to kill.
  const auto inizio = std::chrono::steady_clock::now();
  const prova::esito_processo prima = prova::esegui_programma(eseguibile, errori);
  const auto durata = std::chrono::steady_clock::now() - inizio;
  ASSERT_EQ(prima.stato, 0) << prima.errori;
  std::map<std::string, std::string> nuove;
  for (const std::string& u : uscite_predefinite()) nuove[u] = leggi(cartella / u);

  std::mt19937 caso(20240611);
  std::uniform_int_distribution<int64_t> momento(
      0, std::chrono::duration_cast<std::chrono::nanoseconds>(durata).count() * 5 / 4);
  constexpr int uccisioni_volute = 120;
  int uccisioni = 0;
  for (int prova_n = 0; uccisioni < uccisioni_volute; ++prova_n) {
    ASSERT_LT(prova_n, 20 * uccisioni_volute) << "the kills keep missing the run";
    posa_precedenti(cartella);
    const std::chrono::nanoseconds attesa(momento(caso));
    SCOPED_TRACE("kill after " + std::to_string(attesa.count()) + " ns");

    prova::processo_avviato p(prova::avvio_predefinito(eseguibile, errori));
    attendi(attesa);
    p.segnala(SIGKILL);
    const prova::esito_processo f = p.attendi();

    if (f.uscito) {
      // The kill came after the end: a complete run.
      EXPECT_EQ(f.stato, 0) << f.errori;
    } else {
      ASSERT_EQ(f.segnale, SIGKILL);
      ++uccisioni;
    }
    const dopo_uccisione d = controlla_cartella(cartella, nuove);
    if (f.uscito) {
      EXPECT_EQ(d.nuove, uscite_predefinite().size());
    }

    // Whatever the kill left, the next run goes through and replaces all.
    const prova::esito_processo dopo = prova::esegui_programma(eseguibile, errori);
    ASSERT_EQ(dopo.stato, 0) << dopo.errori;
    // Nothing said, but that a set left halfway was completed.
    for (const std::string& m : prova::messaggi_errore(dopo.errori))
      EXPECT_NE(m.find("interrotta da un'esecuzione precedente"), std::string::npos) << m;
    const dopo_uccisione pulita = controlla_cartella(cartella, nuove);
    EXPECT_EQ(pulita.nuove, uscite_predefinite().size());
    EXPECT_FALSE(pulita.temporanei);
    EXPECT_FALSE(pulita.sorgenti);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// The kill that falls between two renames of the set, which random moments
// rarely hit, made certain by the test builds' hook: the program ends just
// before its N-th change of a name, for the first N that leaves the outputs
// half replaced. The next run finds the journal, says so in one line and
// completes the set.
TEST(Interruzioni, UnaRunUccisaAMetaInsiemeSiCompletaAllaRunSeguente) {
  cartella_unica c;
  const fs::path cartella = c / "programma";
  const fs::path eseguibile = copia_programma(cartella);
  const fs::path errori = c / "errori.txt";
  ASSERT_EQ(prova::esegui_programma(eseguibile, errori).stato, 0);
  std::map<std::string, std::string> nuove;
  for (const std::string& u : uscite_predefinite()) nuove[u] = leggi(cartella / u);

  for (int n = 1;; ++n) {
    ASSERT_LT(n, 50) << "no kill point left the set half replaced";
    // What the last kill left goes first: else this run would complete it.
    for (const auto& v : fs::directory_iterator(cartella)) {
      const std::string nome = v.path().filename().string();
      if (nome != "compila_scenario" && nuove.count(nome) == 0) fs::remove(v.path());
    }
    posa_precedenti(cartella);
    prova::avvio a = prova::avvio_predefinito(eseguibile, errori);
    a.ambiente = prova::ambiente_con({{"COMPILA_SCENARIO_ROTTURA", std::to_string(n)}},
                                     {"DISPLAY", "WAYLAND_DISPLAY"});
    const prova::esito_processo f = prova::esegui(a);
    ASSERT_FALSE(f.uscito) << "the run completed before any kill point left a mixed set";
    const dopo_uccisione d = controlla_cartella(cartella, nuove);
    if (d.nuove == 0 || d.nuove == uscite_predefinite().size()) continue;
    SCOPED_TRACE("killed before name change " + std::to_string(n));
    EXPECT_TRUE(fs::exists(cartella / ".compila_scenario.giornale"));
    const prova::esito_processo dopo = prova::esegui_programma(eseguibile, errori);
    ASSERT_EQ(dopo.stato, 0) << dopo.errori;
    const std::vector<std::string> m = prova::messaggi_errore(dopo.errori);
    ASSERT_EQ(m.size(), 1u) << dopo.errori;
    EXPECT_NE(m[0].find("completata la sostituzione di 6 file"), std::string::npos) << m[0];
    const dopo_uccisione pulita = controlla_cartella(cartella, nuove);
    EXPECT_EQ(pulita.nuove, uscite_predefinite().size());
    EXPECT_FALSE(pulita.temporanei);
    EXPECT_FALSE(pulita.sorgenti);
    break;
  }
}

}  // namespace
}  // namespace scenario

#endif  // !_WIN32
