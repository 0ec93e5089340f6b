// Replays the language server's corpus (tests/fuzz/corpus_lsp) through its checks.
#include "controllo_lsp.h"
#include "riproduzione.h"

int main(int argc, char** argv) {
  return scenario::riproduci(argc, argv, "riproduci_lsp", SCENARIO_CORPUS, scenario::controlla_lsp);
}
