// The real program ended (SIGKILL) just before its N-th link, rename or
// unlink, by the test builds' hook (COMPILA_SCENARIO_ROTTURA=N), while it
// replaces a set; then a compile that fails, then a good run. After each,
// every member of the set is all the earlier one or all the new one, and
// after the good run nothing of ours is left but the set. Over compile
// --view --draw and over the default run, each at a sample of the kill
// points that reaches every kind of step (the protocol itself is swept at
// every point, in this process, in sostituzione_insieme_test).
#if !defined(_WIN32)

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "avvio_programma.h"
#include "sources/nomi_file.h"
#include "sources/sorgenti_testo_prova.h"
#include "uscite_prova.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;
using prova::leggi;
using prova::scrivi;

using insieme = std::map<std::string, std::string>;

insieme leggi_insieme(const fs::path& c, const std::vector<std::string>& nomi) {
  insieme m;
  for (const std::string& n : nomi) m[n] = fs::exists(c / n) ? leggi(c / n) : "<assente>";
  return m;
}

std::set<std::string> voci(const fs::path& c) {
  std::set<std::string> r;
  for (const auto& v : fs::directory_iterator(c)) r.insert(v.path().filename().string());
  return r;
}

void posa(const fs::path& c, const insieme& m) {
  for (const auto& [n, v] : m) scrivi(c / n, v);
}

prova::esito_processo esegui(const fs::path& programma, const std::vector<std::string>& argomenti,
                             const fs::path& cartella, long rottura) {
  std::map<std::string, std::string> ambiente;
  if (rottura > 0) ambiente["COMPILA_SCENARIO_ROTTURA"] = std::to_string(rottura);
  return prova::esegui({.programma = programma,
                        .argomenti = argomenti,
                        .cartella = cartella,
                        .uscita = cartella.parent_path() / "stdout.txt",
                        .errori = cartella.parent_path() / "stderr.txt",
                        .ambiente = prova::ambiente_con(ambiente, {"DISPLAY", "WAYLAND_DISPLAY"})});
}

bool ucciso(const prova::esito_processo& e) { return !e.uscito && e.segnale == SIGKILL; }

TEST(PuntiDiRottura, CompileVistaEDisegniUccisoAOgniPasso) {
  prova::cartella_prova cp;
  const fs::path c = cp / "s";
  fs::create_directories(c);
  const nomi_file n{"L", "T"};
  const std::vector<std::string> membri = {
      n.linea_compilata(), n.treno_compilato(), n.griglia_compilata(),
      n.scheda_treno(),    n.rallentamenti(),   n.note(),
      n.vista(),           n.pianta(),          n.profilo()};
  const std::vector<std::string> compila = {"compile", "L", "T", "--view", "--draw"};
  const std::string segnale = "segnale, 5000, 1, 3, 1, 0, 0, 0, 0, 0, 0, 0";
  const insieme sorgenti_a = {{n.sorgente_linea(), prova::linea({})},
                              {n.sorgente_treno(), prova::treno({"velocita, 0, 80", segnale})}};
  const insieme sorgenti_b = {{n.sorgente_linea(), prova::linea({"pendenza, 1000, 12"})},
                              {n.sorgente_treno(), prova::treno({"velocita, 0, 60", segnale})}};
  const insieme sorgenti_errate = {
      {n.sorgente_linea(), prova::linea({})},
      {n.sorgente_treno(), prova::treno({"velocita, 0, 80", segnale, segnale})}};

  posa(c, sorgenti_a);
  ASSERT_EQ(esegui(SCENARIO_PROGRAMMA, compila, c, 0).stato, 0);
  const insieme vecchio = leggi_insieme(c, membri);
  posa(c, sorgenti_b);
  ASSERT_EQ(esegui(SCENARIO_PROGRAMMA, compila, c, 0).stato, 0);
  const insieme nuovo = leggi_insieme(c, membri);
  ASSERT_NE(vecchio.at(n.griglia_compilata()), nuovo.at(n.griglia_compilata()));
  std::set<std::string> finale;
  for (const auto& [f, v] : sorgenti_b) finale.insert(f);
  for (const std::string& f : membri) finale.insert(f);

  // Every other point: each member's keeper, its rename, the journal and
  // the cleaning after it are all hit.
  int uccisioni = 0;
  for (long k = 1;; k += 2) {
    SCOPED_TRACE("killed before name change " + std::to_string(k));
    ASSERT_LT(k, 100);
    posa(c, vecchio);
    posa(c, sorgenti_b);
    const prova::esito_processo e = esegui(SCENARIO_PROGRAMMA, compila, c, k);
    if (!ucciso(e)) {
      EXPECT_EQ(e.stato, 0) << e.errori;
      EXPECT_EQ(leggi_insieme(c, membri), nuovo);
      break;
    }
    ++uccisioni;
    posa(c, sorgenti_errate);
    const prova::esito_processo errata = esegui(SCENARIO_PROGRAMMA, {"compile", "L", "T"}, c, 0);
    EXPECT_EQ(errata.stato, 3) << errata.errori;
    const insieme dopo = leggi_insieme(c, membri);
    EXPECT_TRUE(dopo == vecchio || dopo == nuovo) << errata.errori;

    posa(c, sorgenti_b);
    const prova::esito_processo buona = esegui(SCENARIO_PROGRAMMA, compila, c, 0);
    EXPECT_EQ(buona.stato, 0) << buona.errori;
    EXPECT_EQ(leggi_insieme(c, membri), nuovo);
    EXPECT_EQ(voci(c), finale);
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_GE(uccisioni, 6);  // a link and a rename per member, one in two
}

TEST(PuntiDiRottura, RunPredefinitaUccisaInPiuPunti) {
  prova::cartella_unica cu;
  const fs::path c = cu / "programma";
  const fs::path eseguibile = prova::copia_programma(c);
  const std::vector<std::string> membri = prova::uscite_predefinite();
  insieme vecchio;
  for (const std::string& m : membri) vecchio[m] = prova::precedente(m);
  posa(c, vecchio);
  ASSERT_EQ(esegui(eseguibile, {}, c, 0).stato, 0);
  const insieme nuovo = leggi_insieme(c, membri);
  std::set<std::string> finale{"compila_scenario"};
  for (const std::string& f : membri) finale.insert(f);

  const nomi_file n = nomi_file::predefiniti();
  const std::vector<std::string> compila = {"compile", n.nome_linea, n.nome_treno};
  const std::string segnale = "segnale, 5000, 1, 3, 1, 0, 0, 0, 0, 0, 0, 0";
  const insieme sorgenti_errate = {
      {n.sorgente_linea(), prova::linea({})},
      {n.sorgente_treno(), prova::treno({"velocita, 0, 80", segnale, segnale})}};
  // Every third point: the two sources, the keepers, the renames of the
  // set and the cleaning after it are each hit.
  int uccisioni = 0;
  for (long k = 1;; k += 3) {
    SCOPED_TRACE("killed before name change " + std::to_string(k));
    ASSERT_LT(k, 100);
    posa(c, vecchio);
    const prova::esito_processo e = esegui(eseguibile, {}, c, k);
    if (!ucciso(e)) {
      EXPECT_EQ(e.stato, 0) << e.errori;
      EXPECT_EQ(leggi_insieme(c, membri), nuovo);
      break;
    }
    ++uccisioni;
    posa(c, sorgenti_errate);
    const prova::esito_processo errata = esegui(eseguibile, compila, c, 0);
    EXPECT_EQ(errata.stato, 3) << errata.errori;
    const insieme dopo = leggi_insieme(c, membri);
    EXPECT_TRUE(dopo == vecchio || dopo == nuovo) << errata.errori;

    const prova::esito_processo buona = esegui(eseguibile, {}, c, 0);
    EXPECT_EQ(buona.stato, 0) << buona.errori;
    EXPECT_EQ(leggi_insieme(c, membri), nuovo);
    EXPECT_EQ(voci(c), finale);
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_GE(uccisioni, 5);
}

}  // namespace
}  // namespace scenario

#endif  // !_WIN32
