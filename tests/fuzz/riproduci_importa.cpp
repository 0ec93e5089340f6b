// Replays the import's target's corpus (tests/fuzz/corpus_importa) through
// its checks.
#include "controllo_importa.h"
#include "riproduzione.h"

int main(int argc, char** argv) {
  return scenario::riproduci(argc, argv, "riproduci_importa", SCENARIO_CORPUS,
                             scenario::controlla_importa);
}
