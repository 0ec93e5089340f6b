// The slow-order form of any compiled scenario: one row per slowdown in route
// order, with the stations around its start (or the station whose area holds
// it), the whole-kilometre post passed last before it, speed, length and
// prescription "A" where the slowdown binds the whole train; the body keeps at
// least the built-in form's 21 lines and grows in its pattern beyond.
#pragma once

#include <string>
#include <vector>

#include "documents/fatti_scenario.h"
#include "sources/sorgente_documenti.h"

namespace scenario {

std::vector<std::string> modulo_rallentamenti_di(const fatti_scenario& f,
                                                 const sorgente_documenti& d);

// The stations named for a slowdown starting at p: the station whose area
// holds p alone; else the last station at or before p and the first after
// it, or the one of them that exists. Indices into f.stazioni.
std::vector<size_t> stazioni_intorno(const fatti_scenario& f, int32_t p);

}  // namespace scenario
