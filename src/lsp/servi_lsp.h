// `compila_scenario lsp`: the language server on the process's standard
// input and output, both in binary mode (Windows would otherwise turn every
// LF into CR LF and break the framing). Returns the exit status.
#pragma once

#include <ostream>

namespace scenario {

int servi_lsp(std::ostream& out);

}  // namespace scenario
