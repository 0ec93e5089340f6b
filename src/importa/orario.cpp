/*
 * Works out each station's time from the speed limits. It builds a speed profile every 10 m and
 * sets the speed to zero at each station and at both ends. A forward pass then caps the speed by
 * acceleration and a backward pass caps it by braking. The time is summed point by point, the
 * stops are added, and the result is written into stazioni[].orario and orologio.
 */
#include "importa/orario.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace scenario::importa {

void calcola_orario(linea_importata& l, int32_t partenza) {
  constexpr int32_t passo = 10;  // metres
  const int32_t fine = l.stazioni.empty() ? 0 : l.stazioni.back().posizione;
  // Points run from 0 to the last station, so with no stations n is 1.
  const auto n = static_cast<size_t>(fine / passo) + 1;
  std::vector<double> v(n, 0);
  size_t k = 0;
  for (size_t i = 0; i < n; ++i) {
    const auto x = static_cast<int32_t>(i) * passo;
    while (k + 1 < l.limiti.size() && l.limiti[k + 1].posizione <= x) ++k;
    v[i] = l.limiti.empty() ? 0 : l.limiti[k].velocita / 3.6;
  }
  for (const stazione_importata& s : l.stazioni) {
    v[std::min(n - 1, static_cast<size_t>(s.posizione / passo))] = 0;
  }
  v.front() = 0;
  v.back() = 0;
  for (size_t i = 1; i < n; ++i)
    v[i] = std::min(v[i], std::sqrt(v[i - 1] * v[i - 1] + 2 * accelerazione * passo));
  for (size_t i = n - 1; i-- > 0;)
    v[i] = std::min(v[i], std::sqrt(v[i + 1] * v[i + 1] + 2 * frenatura * passo));
  // Seconds from the departure to each point, without the stops.
  std::vector<double> t(n, 0);
  for (size_t i = 1; i < n; ++i) {
    const double media = (v[i - 1] + v[i]) / 2;
    // A stretch that starts and ends at zero speed is timed as a start from rest: √(2·10/0.5),
    // about 6.3 s.
    t[i] = t[i - 1] + (media > 0 ? passo / media : std::sqrt(2.0 * passo / accelerazione));
  }
  double soste = 0;
  for (size_t i = 0; i < l.stazioni.size(); ++i) {
    stazione_importata& s = l.stazioni[i];
    const double arrivo = t[std::min(n - 1, static_cast<size_t>(s.posizione / passo))] + soste;
    const bool ultima = i + 1 == l.stazioni.size();
    // A station's stop delays only the stations after it. The first has no stop, and the last gets
    // its arrival.
    if (i > 0 && !ultima) soste += s.sosta;
    const double ora = ultima ? arrivo : arrivo + (i > 0 ? s.sosta : 0);
    s.orario = partenza + static_cast<int32_t>(std::nearbyint(ora));
  }
  l.orologio = partenza - 30;
  // The clock wraps before midnight, so a departure at 10 s gives 86380.
  if (l.orologio < 0) l.orologio += 86400;
}

}  // namespace scenario::importa
