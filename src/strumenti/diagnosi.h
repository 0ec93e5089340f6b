// What a compile found, as diagnostics for the engine: every error met, each
// at its cause (a field read as something else, the row of a conflict's
// object), every warning, and what the compiler recorded as diagnostics
// itself, in source order. A conflict of the finishing pass carries notes
// naming the cells involved, what occupies them and the rows that placed it.
#pragma once

#include <cstdint>
#include <vector>

#include "compiler/stato.h"
#include "diagnostica/diagnostico.h"

namespace scenario {

// `codice` is the number reported (the register's, or the fatal one of the
// compile step, which no record may carry).
std::vector<diagnostico> diagnostici_compilazione(const stato& s, int32_t codice);

}  // namespace scenario
