/*
 * Bodies of flusso's two longer methods: byte runs go through the buffer in pieces, and svuota
 * hands the buffer on.
 */
#include "compiler/codifica.h"

namespace scenario {

void flusso::put_byte(std::string_view byte) {
  while (!byte.empty()) {
    spazio(1);
    const size_t n = std::min(byte.size(), capienza_ - usati_);
    std::memcpy(buffer_.get() + usati_, byte.data(), n);
    usati_ += n;
    byte.remove_prefix(n);
  }
}

bool flusso::svuota() {
  // The offset advances even when the draft fails, so later positions stay unchanged; an empty
  // buffer writes nothing.
  const bool ok = usati_ == 0 || bozza_.scrivi(prossimo_, {buffer_.get(), usati_});
  prossimo_ += usati_;
  usati_ = 0;
  return ok && bozza_.esito().ok;
}

}  // namespace scenario
