#include "strumenti/disegni/tratti_uniti.h"

#include <algorithm>
#include <cmath>

namespace scenario {

std::vector<std::pair<double, double>> unisci_tratti(std::vector<std::pair<double, double>> tratti,
                                                     double vicini, size_t massimi,
                                                     double scarto_massimo) {
  std::sort(tratti.begin(), tratti.end());
  // The gap grows from at least 1 so that it doubles even from 0; an infinite
  // (or NaN) gap has joined all it can.
  for (double soglia = std::max(vicini, 0.0);; soglia = std::max(soglia * 2, 1.0)) {
    std::vector<std::pair<double, double>> r;
    for (const auto& t : tratti) {
      if (!r.empty() && t.first <= r.back().second + soglia) {
        r.back().second = std::max(r.back().second, t.second);
      } else {
        r.push_back(t);
      }
    }
    if (r.size() <= massimi || !std::isfinite(soglia) || soglia > scarto_massimo) return r;
  }
}

}  // namespace scenario
