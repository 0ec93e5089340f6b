// libFuzzer entry: arbitrary bytes as an editor's stream to the language
// server (layout in controllo_lsp.h); a broken invariant stops the run with
// the input saved, like a crash the sanitizers find.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "controllo_lsp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
  const std::string rotto = scenario::controlla_lsp({reinterpret_cast<const char*>(dati), n});
  if (!rotto.empty()) {
    std::fprintf(stderr, "fuzz_lsp: invariant broken: %s\n", rotto.c_str());
    __builtin_trap();
  }
  return 0;
}
