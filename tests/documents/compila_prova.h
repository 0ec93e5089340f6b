// A scenario compiled in memory for the document tests: the two sources (the
// built-in ones, or changed texts of them) through the real compile step,
// and the document source read as compile reads it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "compiler/memorizza_percorso.h"
#include "compiler/stato.h"
#include "documents/documenti.h"
#include "sources/dati_documenti.h"
#include "sources/dati_linea.h"
#include "sources/dati_treno.h"
#include "sources/disco.h"
#include "sources/nomi_file.h"
#include "sources/scrittore_testo.h"
#include "sources/sorgente_documenti.h"

namespace scenario::prova {

inline std::string testo_linea() { return componi_testo(righe_linea()); }
inline std::string testo_treno() { return componi_testo(righe_treno()); }
inline std::string testo_documenti() { return componi_testo(righe_documenti()); }

// The first occurrence of `da` replaced by `a`, failing the test when absent.
inline std::string sostituito(std::string t, const std::string& da, const std::string& a) {
  const size_t i = t.find(da);
  if (i == std::string::npos) {
    ADD_FAILURE() << "manca: " << da;
    return t;
  }
  return t.replace(i, da.size(), a);
}

struct compilato {
  stato s;
  sorgente_documenti d;
  documenti_testo testi;
};

// Compiles the sources; the compile must record no error.
inline compilato compila(const std::string& linea, const std::string& treno,
                         const std::string* documenti) {
  compilato c;
  const nomi_file nomi = nomi_file::predefiniti();
  c.s.nome_linea = nomi.nome_linea;
  c.s.nome_treno = nomi.nome_treno;
  c.s.trattieni_tracciato = false;
  disco_memoria d;
  d.file[nomi.sorgente_linea()] = linea;
  d.file[nomi.sorgente_treno()] = treno;
  const esito_compilazione e = memorizza_percorso(c.s, d, 1);
  EXPECT_TRUE(e.io.ok);
  EXPECT_EQ(e.errore_fatale, 0);
  EXPECT_EQ(c.s.codice_errore, 0);
  if (documenti != nullptr) {
    c.d = leggi_documenti(*documenti, nomi.sorgente_documenti());
    EXPECT_TRUE(c.d.avvisi.empty()) << c.d.avvisi.front().testo;
  }
  c.testi = documenti_di(c.s, c.d);
  return c;
}

}  // namespace scenario::prova
