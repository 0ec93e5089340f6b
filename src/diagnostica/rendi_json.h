// The diagnostics as JSON in the shape of the editor protocol's Diagnostic:
// a 0-based range (line, and character counted in bytes of the line), the
// severity as "error", "warning" or "note", the id as `code`, the message,
// the file, the notes and the fixes (range and newText). Ranges are kept
// inside the text they point into. The language server calls
// `diagnostico_lsp` for each diagnostic; `compile --diagnostics-format=json`
// prints `json_diagnostici`.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "diagnostica/motore.h"
#include "diagnostica/sorgenti_citate.h"

namespace scenario {

// The 0-based range of a place, clamped to its line when the text is known.
nlohmann::ordered_json intervallo_lsp(const intervallo_sorgente& l,
                                      const sorgenti_citate& sorgenti);

nlohmann::ordered_json diagnostico_lsp(const diagnostico_livellato& x,
                                       const sorgenti_citate& sorgenti,
                                       const std::string& prefisso);

// One document: {"diagnostics": [...], "errors": N, "warnings": N, "omitted": N}.
std::string json_diagnostici(const motore_diagnostica& m, const sorgenti_citate& sorgenti,
                             const std::string& prefisso);

// "error", "warning", "note".
const char* nome_gravita(gravita g);

}  // namespace scenario
