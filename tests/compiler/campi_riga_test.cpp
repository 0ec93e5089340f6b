// The field catalogue agrees with the parser: a row with exactly its
// catalogue's fields leaves the next row alone; one field short, it swallows
// the next row's keyword, and the parser says so (riga-spostata).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "compiler/memorizza_percorso.h"
#include "compiler/sorgenti_prova.h"
#include "sources/campi_righe.h"

namespace scenario {
namespace {

std::string riga_di(const tipo_riga& t, size_t campi) {
  std::string r(t.scritta);
  for (size_t k = 0; k < campi; ++k) r += ", 0";
  return r;
}

bool spostata(const stato& s) {
  return std::any_of(s.diagnostica.avvisi.begin(), s.diagnostica.avvisi.end(),
                     [](const avviso& a) { return a.id == "riga-spostata"; });
}

// The sources with the row of kind t (n fields) followed by a row of
// another kind.
prova::banco banco_con(const tipo_riga& t, size_t n) {
  const std::string riga = riga_di(t, n);
  switch (t.sezione) {
    case sezione_sorgente::generale_linea:
      return prova::banco(prova::linea({}, {riga, "sfondo due, 0"}), prova::treno({}), 1);
    case sezione_sorgente::corpo_linea: {
      const std::string dopo = t.quale == riga::pendenza ? "montagna, 0, 0, 0" : "pendenza, 0, 0";
      return prova::banco(prova::linea({riga, dopo}), prova::treno({}), 1);
    }
    case sezione_sorgente::corpo_treno: {
      const std::string dopo = t.quale == riga::sabbia ? "numero vetture, 7" : "sabbia, 7";
      return prova::banco(prova::linea({}), prova::treno({riga, dopo}), 1);
    }
  }
  return prova::banco();
}

TEST(CampiRiga, IlCatalogoContaICampiComeIlParser) {
  for (const tipo_riga& t : tipi_riga) {
    // The route length opens every test source; its one field is read there.
    if (t.quale == riga::lunghezza) continue;
    SCOPED_TRACE(t.scritta);
    const size_t n = campi_di(t.quale).size();
    prova::banco intera = banco_con(t, n);
    memorizza_percorso(intera.s, intera.d, 1);
    EXPECT_FALSE(spostata(intera.s));
    prova::banco corta = banco_con(t, n - 1);
    memorizza_percorso(corta.s, corta.d, 1);
    EXPECT_TRUE(spostata(corta.s));
  }
}

}  // namespace
}  // namespace scenario
