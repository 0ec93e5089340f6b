// A polyline of the local plane measured along its length: its chainage, the
// point and direction at any chainage, and the nearest point to a place
// searched near a guess (a route is walked in order, never searched whole).
#pragma once

#include <vector>

#include "compiler/passo_tracciato.h"

namespace scenario::importa {

class linea_piana {
 public:
  // Consecutive points closer than a centimetre are merged.
  explicit linea_piana(const std::vector<punto_piano>& punti);

  double lunghezza() const { return s_.empty() ? 0 : s_.back(); }
  const std::vector<punto_piano>& punti() const { return p_; }
  const std::vector<double>& progressive() const { return s_; }

  punto_piano punto(double s) const;  // beyond the ends: along the end segment
  // The nearest point's chainage and distance, looking at the segments from
  // `da` (a segment index, updated to the one found) on to those that start
  // within `finestra` metres of its end.
  struct vicino {
    double s;
    double distanza;
  };
  vicino piu_vicino(punto_piano q, size_t& da, size_t finestra) const;
  // The nearest point over the whole line (slow: for a single place).
  vicino piu_vicino(punto_piano q) const;

 private:
  std::vector<punto_piano> p_;
  std::vector<double> s_;
  size_t segmento(double s) const;
};

}  // namespace scenario::importa
