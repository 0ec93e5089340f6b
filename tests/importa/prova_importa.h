// Helpers of the import's tests: a synthetic extract written to a fresh
// directory, imported, and its sources compiled in memory to measure the
// compiled plan against the drawn truth.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "driver/cartella_prova.h"
#include "importa/estratto_sintetico.h"
#include "importa/importa.h"
#include "importa/misura_adattamento.h"

namespace scenario::prova {

// The compiled plan of an import's two texts, compiled in memory; the
// compile's messages must be none.
inline std::vector<punto_piano> piano_compilato(const importa::risultato_importazione& r) {
  std::vector<punto_piano> p;
  EXPECT_EQ(importa::compila_in_memoria(r, p), "") << r.testi.linea << r.testi.treno;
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
