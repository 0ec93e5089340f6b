// What the three documents share: the train's number, the route's name, the
// kilometric stretches they count in, and how a station is called on the
// form. Each falls back to a plain default when the document source is
// silent (docs/documenti.md lists them).
#pragma once

#include <string>
#include <vector>

#include "documents/fatti_scenario.h"
#include "documents/progressiva.h"
#include "sources/sorgente_documenti.h"

namespace scenario {

// The source's number; else the digits that end the train identifier
// ("iR31457" -> "31457"); else the whole identifier.
std::string numero_treno(const fatti_scenario& f, const sorgente_documenti& d);
// The source's name; else the first and last stations in mixed case joined
// by " - "; else the route identifier with " - " for each "_".
std::string nome_percorso(const fatti_scenario& f, const sorgente_documenti& d);
// The source's stretches when it gives any, else the route's own.
std::vector<tratto_progressiva> tratti_documenti(const fatti_scenario& f,
                                                 const sorgente_documenti& d);
// A station on the form: the source's spelling, else its name in mixed case.
std::string nome_sul_modulo(const stazione_documento& s, const sorgente_documenti& d);

}  // namespace scenario
