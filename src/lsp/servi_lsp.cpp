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
  // The reader thread must never flush standard output (std::cin is tied to
  // std::cout): with the output pipe full, that flush would wait on the
  // writer while the writer waits on the editor, which waits on our reading.
  std::cin.tie(nullptr);
  cartelle_reali cartelle;
  return ciclo_lsp(std::cin, out, cartelle, true);
}

}  // namespace scenario
