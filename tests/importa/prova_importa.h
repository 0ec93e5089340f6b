// Helpers of the import's tests: a synthetic extract written to a fresh
// directory, imported, and its sources compiled again here, in memory, to
// measure the compiled plan against the drawn truth.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/tabella.h"
#include "compiler/uscita.h"
#include "driver/cartella_prova.h"
#include "importa/estratto_sintetico.h"
#include "importa/importa.h"
#include "importa/misura_adattamento.h"
#include "sources/disco.h"
#include "sources/nomi_file.h"
#include "strumenti/compilazione/compila_sorgenti.h"

namespace scenario::prova {

// The compiled plan of an import's two texts, compiled in memory; the
// compile's messages must be none.
inline std::vector<punto_piano> piano_compilato(const importa::risultato_importazione& r) {
  const nomi_file n{r.nome_linea, r.nome_treno};
  disco_memoria sorgenti;
  sorgenti.file[n.sorgente_linea()] = r.testi.linea;
  sorgenti.file[n.sorgente_treno()] = r.testi.treno;
  disco_memoria uscita;
  std::ostringstream err;
  EXPECT_EQ(compila_sorgenti(sorgenti, uscita, n.nome_linea, n.nome_treno, "", err),
            esito_strumento::fatto);
  EXPECT_EQ(err.str(), "") << r.testi.linea << r.testi.treno;
  tracciato t;
  EXPECT_FALSE(decodifica_piano(uscita.file[n.linea_compilata()], t).has_value());
  std::vector<punto_piano> p;
  for (int32_t m = 0; m <= r.linea.lunghezza && m < t.fine() - 1; ++m)
    p.push_back({t.valore(m, 0), t.valore(m, 1)});
  return p;
}

// The truth between two of its chainages.
inline std::vector<punto_piano> tratto_verita(const std::vector<punto_piano>& v, double da,
                                              double a) {
  return {v.begin() + static_cast<std::ptrdiff_t>(da),
          v.begin() + static_cast<std::ptrdiff_t>(a) + 1};
}

// The compiled plan against the truth from chainage `da` to `a`.
inline importa::misura contro_verita(const std::vector<punto_piano>& piano,
                                     const std::vector<punto_piano>& verita, double da, double a) {
  return importa::misura_adattamento(piano, importa::linea_piana(tratto_verita(verita, da, a)));
}

}  // namespace scenario::prova
