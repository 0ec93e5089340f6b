/*
 * Records every line start in one pass and later slices lines out of the kept view, so the viewed
 * text must outlive the index.
 */
#include "diagnostica/indice_righe.h"

namespace scenario {

indice_righe::indice_righe(std::string_view testo) : testo_(testo) {
  inizi_.push_back(0);
  for (size_t i = 0; i < testo.size(); ++i) {
    // Stepping onto the "\n" of a "\r\n" pair makes the next check push one start, just after the
    // pair, instead of two.
    if (testo[i] == '\r' && i + 1 < testo.size() && testo[i + 1] == '\n') ++i;
    if (testo[i] == '\r' || testo[i] == '\n') inizi_.push_back(i + 1);
  }
}

std::string_view indice_righe::linea(int numero) const {
  if (numero < 1 || static_cast<size_t>(numero) > inizi_.size()) return {};
  const size_t da = inizi_[static_cast<size_t>(numero) - 1];
  const size_t a_capo = testo_.find_first_of("\r\n", da);
  return testo_.substr(da, a_capo == std::string_view::npos ? std::string_view::npos : a_capo - da);
}

}  // namespace scenario
