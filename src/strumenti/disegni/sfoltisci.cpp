/*
 * Thins a polyline in two stages. First, picking points at a fixed stride caps how many are
 * searched. Then an iterative Douglas-Peucker pass over those picks, using an explicit stack of
 * index ranges, marks which picks to keep. sfoltisci maps the kept indices back to points.
 */
#include "strumenti/disegni/sfoltisci.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace scenario {

namespace {

// To the segment, not to its line: a path that turns back along the same
// line keeps its turning points.
double distanza_dal_segmento(const punto_svg& q, const punto_svg& a, const punto_svg& b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double quadro = dx * dx + dy * dy;
  const double t =
      quadro > 0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / quadro, 0.0, 1.0) : 0.0;
  return std::hypot(q.x - a.x - t * dx, q.y - a.y - t * dy);
}

}  // namespace

std::vector<size_t> sfoltisci_indici(const std::vector<punto_svg>& punti, double tolleranza,
                                     size_t massimo) {
  std::vector<size_t> scelti;
  const size_t passo =
      punti.size() > massimo && massimo > 1 ? (punti.size() + massimo - 2) / (massimo - 1) : 1;
  for (size_t i = 0; i < punti.size(); i += passo) scelti.push_back(i);
  if (!punti.empty() && (punti.size() - 1) % passo != 0) scelti.push_back(punti.size() - 1);
  // With fewer than three picks, no point lies between the two ends, so there is nothing to drop.
  if (scelti.size() < 3) return scelti;

  const auto p = [&](size_t k) -> const punto_svg& { return punti[scelti[k]]; };
  std::vector<bool> tieni(scelti.size(), false);
  tieni.front() = tieni.back() = true;
  std::vector<std::pair<size_t, size_t>> da_fare{{0, scelti.size() - 1}};
  while (!da_fare.empty()) {
    const auto [a, b] = da_fare.back();
    da_fare.pop_back();
    double peggiore = -1;
    size_t dove = a;
    for (size_t i = a + 1; i < b; ++i) {
      const double distanza = distanza_dal_segmento(p(i), p(a), p(b));
      if (distanza > peggiore) {
        peggiore = distanza;
        dove = i;
      }
    }
    // A range is split at its farthest point only when that point is beyond tolleranza. Otherwise
    // its interior points stay unkept, and ranges of adjacent picks push nothing.
    if (peggiore > tolleranza) {
      tieni[dove] = true;
      da_fare.push_back({a, dove});
      da_fare.push_back({dove, b});
    }
  }
  std::vector<size_t> r;
  for (size_t k = 0; k < scelti.size(); ++k) {
    if (tieni[k]) r.push_back(scelti[k]);
  }
  return r;
}

std::vector<punto_svg> sfoltisci(const std::vector<punto_svg>& punti, double tolleranza,
                                 size_t massimo) {
  std::vector<punto_svg> r;
  for (const size_t i : sfoltisci_indici(punti, tolleranza, massimo)) r.push_back(punti[i]);
  return r;
}

}  // namespace scenario
