// libFuzzer entry: arbitrary bytes as an OpenStreetMap extract (layout in
// controllo_importa.h), read and imported in memory; a broken invariant stops
// the run with the input saved, like a crash the sanitizers find.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "controllo_importa.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
  const std::string rotto = scenario::controlla_importa({reinterpret_cast<const char*>(dati), n});
  if (!rotto.empty()) {
    std::fprintf(stderr, "fuzz_importa: invariant broken: %s\n", rotto.c_str());
    __builtin_trap();
  }
  return 0;
}
