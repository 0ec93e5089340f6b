#include "lsp/servi_lsp.h"

#include <cstdio>
#include <iostream>

#include "lsp/cartelle_sorgenti.h"
#include "lsp/ciclo_lsp.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace scenario {

int servi_lsp(std::ostream& out) {
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  cartelle_reali cartelle;
  return ciclo_lsp(std::cin, out, cartelle, true);
}

}  // namespace scenario
