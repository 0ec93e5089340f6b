// The three driver's documents of a compiled scenario, as the bytes of their
// files (CR LF after every line), from the run state of a clean compile and
// the document source (empty when there is none); and the rows of that
// source that name a route position where the documents show nothing.
#pragma once

#include <string>
#include <vector>

#include "compiler/stato.h"
#include "documents/fatti_scenario.h"
#include "sources/sorgente_documenti.h"

namespace scenario {

struct documenti_testo {
  std::string scheda;
  std::string rallentamenti;
  std::string note;
};

documenti_testo documenti_di(const stato& s, const sorgente_documenti& d);

// "passaggio", "arrivo", "scheda" rows away from every row of the card,
// "arrivo" rows at a place without a stop and "modulo" rows away from every
// station: each is a warning at its row.
std::vector<avviso_documenti> posizioni_senza_luogo(const fatti_scenario& f,
                                                    const sorgente_documenti& d);

}  // namespace scenario
