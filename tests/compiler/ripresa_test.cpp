// The reading resumed after a fault: every error and warning of both sources
// is found in one run, each at its own row, none derived from what the first
// fault left unbuilt; and the compiled state stays exactly that of the
// compile's own reading, which stops the source at its first fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "compiler/memorizza_percorso.h"
#include "compiler/sorgenti_prova.h"

namespace scenario {
namespace {

using prova::banco;
using prova::righe;

const std::string L = "L_linea.txt";
const std::string T = "L_T-.txt";

struct errore_atteso {
  int32_t codice;
  luogo_sorgente luogo;
};

struct caso_ripresa {
  const char* nome;
  std::string linea;
  std::string treno;
  int32_t registro;                   // the code the compile keeps
  std::vector<errore_atteso> errori;  // every one met, in the order found
  std::string linea_tagliata;         // the same sources with the rows the
  std::string treno_tagliato;         // compile never reads cut off
};

const std::string segnale_5000 = "segnale, 5000, 1, 3, 1, 0, 0, 0, 0, 0, 0, 0";

std::vector<caso_ripresa> casi() {
  using prova::linea;
  using prova::stazione;
  using prova::treno;
  const std::string origine_storta = "progressiva chilometrica due, 14720, 99500, 1";
  return {
      {"un'origine fuori dai 50 m nella linea e un segnale su un segnale nel treno",
       linea({}, {origine_storta}),
       treno({segnale_5000, segnale_5000, "velocita, 0, 80"}),
       16,
       {{16, {T, 3, 1}}, {2, {L, 3, 1}}},
       linea({}, {origine_storta}),
       treno({segnale_5000, segnale_5000})},
      {"il treno si ferma al primo errore, la lettura continua",
       linea({}),
       treno({stazione(0, 12, 500), stazione(5020, 28, 200), segnale_5000, segnale_5000,
              stazione(9000, 28, 250)}),
       8,
       {{8, {T, 3, 1}}, {16, {T, 5, 1}}, {9, {T, 6, 1}}},
       linea({}),
       treno({stazione(0, 12, 500), stazione(5020, 28, 200)})},
      {"un valore troppo largo e un errore dopo",
       linea({}),
       treno({"stazione, 0, 300, 500, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 17, 34, 0, A", segnale_5000,
              segnale_5000}),
       25,
       {{25, {T, 2, 14}}, {16, {T, 4, 1}}},
       linea({}),
       treno({"stazione, 0, 300, 500, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 17, 34, 0, A"})},
      {"una riga oltre la griglia nella linea, e il corpo letto fino in fondo",
       linea({"pendenza, 500000, 3", "curvad5, 1000, 100", "cartello_indicatore, 2000, (A)",
              "cartello_indicatore, 2000, (B)"}),
       treno({"velocita, 0, 80"}),
       15,
       {{15, {L, 4, 1}}, {6, {L, 7, 1}}},
       linea({"pendenza, 500000, 3"}),
       treno({"velocita, 0, 80"})},
      {"un errore nella linea, poi il treno letto per la diagnosi",
       linea({"cartello_indicatore, 2000, (A)", "cartello_indicatore, 2000, (B)"}),
       treno({stazione(5020, 28, 200)}),
       6,
       {{6, {L, 5, 1}}, {8, {T, 2, 1}}},
       linea({"cartello_indicatore, 2000, (A)", "cartello_indicatore, 2000, (B)"}),
       treno({stazione(5020, 28, 200)})},
      {"senza griglia nessun errore che ne derivi",
       linea({"pendenza, 500, 3"}, {}, "lunghezza percorso, 2000000"),
       treno({segnale_5000, stazione(5020, 28, 200)}),
       1,
       {{1, {L, 2, 1}}},
       linea({"pendenza, 500, 3"}, {}, "lunghezza percorso, 2000000"),
       treno({segnale_5000, stazione(5020, 28, 200)})},
  };
}

TEST(Ripresa, OgniErroreDelleDueSorgentiAllaSuaRiga) {
  for (const caso_ripresa& c : casi()) {
    SCOPED_TRACE(c.nome);
    banco b(c.linea, c.treno, 1);
    memorizza_percorso(b.s, b.d, 1);
    EXPECT_EQ(b.s.codice_errore, c.registro);
    std::vector<errore_atteso> trovati;
    for (const errore_incontrato& e : b.s.diagnostica.errori)
      trovati.push_back({e.codice, e.luogo});
    ASSERT_EQ(trovati.size(), c.errori.size());
    for (size_t i = 0; i < trovati.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(trovati[i].codice, c.errori[i].codice);
      EXPECT_EQ(trovati[i].luogo, c.errori[i].luogo);
    }
  }
}

// The compiled state is the one of the sources cut after the row that
// stopped the compile: the reading for diagnostics changes none of it.
TEST(Ripresa, LoStatoCompilatoNonCambia) {
  for (const caso_ripresa& c : casi()) {
    SCOPED_TRACE(c.nome);
    banco b(c.linea, c.treno, 1);
    memorizza_percorso(b.s, b.d, 1);
    banco t(c.linea_tagliata, c.treno_tagliato, 1);
    memorizza_percorso(t.s, t.d, 1);
    EXPECT_EQ(b.s.codice_errore, t.s.codice_errore);
    EXPECT_EQ(b.s.posizione_errore, t.s.posizione_errore);
    EXPECT_EQ(b.s.diagnostica.luogo, t.s.diagnostica.luogo);
    EXPECT_TRUE(b.s.percorso == t.s.percorso);
    EXPECT_TRUE(b.s.tabella_scenario == t.s.tabella_scenario);
    EXPECT_EQ(b.d.file, t.d.file);
  }
}

bool avvisa(const stato& s, const std::string& parte) {
  return std::any_of(s.diagnostica.avvisi.begin(), s.diagnostica.avvisi.end(),
                     [&](const avviso& a) { return a.testo.find(parte) != std::string::npos; });
}

// What the rows after a fault hold is read, so no warning claims they are missing.
TEST(Ripresa, NessunAvvisoDaUnaLetturaInterrotta) {
  {
    banco b(prova::linea({}),
            prova::treno({prova::stazione(5020, 28, 200), "velocita, 0, 80", "numero vetture, 4",
                          "percentuale massa frenata, 120"}),
            1);
    memorizza_percorso(b.s, b.d, 1);
    EXPECT_EQ(b.s.codice_errore, 8);
    EXPECT_FALSE(avvisa(b.s, "nessun limite"));
    EXPECT_FALSE(avvisa(b.s, "vetture"));
  }
  {
    banco b(prova::linea({"pendenza, 500000, 3", "curvad5, 1000, 100"}),
            prova::treno({"velocita, 0, 80"}), 1);
    memorizza_percorso(b.s, b.d, 1);
    EXPECT_EQ(b.s.codice_errore, 15);
    EXPECT_FALSE(avvisa(b.s, "nessuna riga di curva"));
  }
  // The warnings of the rows after the fault are found too.
  {
    banco b(prova::linea({}),
            prova::treno({prova::stazione(5020, 28, 200), "velocta, 0, 80", "velocita, 0, 80"}), 1);
    memorizza_percorso(b.s, b.d, 1);
    EXPECT_TRUE(avvisa(b.s, "parola chiave sconosciuta \"velocta\""));
  }
}

}  // namespace
}  // namespace scenario
