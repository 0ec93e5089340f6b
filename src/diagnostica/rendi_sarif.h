// The diagnostics as a SARIF 2.1.0 log, for a CI that shows findings: the
// catalogue as the tool's rules, each diagnostic a result with its rule, its
// level and its place (1-based line and column), notes as related places,
// fixes as replacements.
#pragma once

#include <string>
#include <string_view>

#include "diagnostica/motore.h"
#include "diagnostica/sorgenti_citate.h"

namespace scenario {

std::string sarif_diagnostici(const motore_diagnostica& m, const sorgenti_citate& sorgenti,
                              const std::string& prefisso, std::string_view versione);

// A relative file name as a URI reference: every byte outside the unreserved
// set and "/" percent-encoded.
std::string uri_relativo(std::string_view nome);

}  // namespace scenario
