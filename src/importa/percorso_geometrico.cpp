/*
 * Turns a path of steps into plane geometry. geometria lists the nodes, centres a local plane on
 * them, projects them and sums the chainage. proietta and passo_a then answer queries on that
 * result. metro_di turns a chainage into a plan metre through the fit's chainages.
 */
#include "importa/percorso_geometrico.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace scenario::importa {

percorso_geometrico geometria(const dati_osm& d, const std::vector<passo_percorso>& passi) {
  percorso_geometrico g;
  if (passi.empty()) return g;
  g.passi = passi;
  // Taking the first step's start and then each step's end gives one more node than there are
  // steps, which keeps passi[i] running from nodi[i] to nodi[i + 1].
  g.nodi.push_back(passi.front().da);
  for (const passo_percorso& p : passi) g.nodi.push_back(p.a);
  double lat_min = 90, lat_max = -90, lon_min = 180, lon_max = -180;
  for (const int64_t n : g.nodi) {
    // The node values are used directly as indices into luoghi_nodi.
    const luogo l = d.luoghi_nodi[static_cast<size_t>(n)];
    lat_min = std::min(lat_min, l.lat);
    lat_max = std::max(lat_max, l.lat);
    lon_min = std::min(lon_min, l.lon);
    lon_max = std::max(lon_max, l.lon);
  }
  // The centre is the middle of the latitude and longitude extremes, not the mean of the nodes.
  g.piano = piano_locale({(lat_min + lat_max) / 2, (lon_min + lon_max) / 2});
  for (const int64_t n : g.nodi) {
    const punto_piano p = g.piano.proietta(d.luoghi_nodi[static_cast<size_t>(n)]);
    // The chainage is a sum of straight distances between consecutive projected nodes, so a
    // repeated node adds a zero-length stretch.
    g.progressiva.push_back(g.punti.empty()
                                ? 0
                                : g.progressiva.back() +
                                      std::hypot(p.x - g.punti.back().x, p.y - g.punti.back().y));
    g.punti.push_back(p);
  }
  return g;
}

linea_piana::vicino percorso_geometrico::proietta(luogo l) const {
  const punto_piano q = piano.proietta(l);
  linea_piana::vicino migliore{0, std::numeric_limits<double>::infinity()};
  for (size_t i = 0; i + 1 < punti.size(); ++i) {
    const double ax = punti[i + 1].x - punti[i].x, ay = punti[i + 1].y - punti[i].y;
    const double l2 = ax * ax + ay * ay;
    // Because the nodes are not merged here, a zero-length stretch is possible, and it takes t = 0
    // rather than a division by zero.
    const double t =
        l2 > 0 ? std::clamp(((q.x - punti[i].x) * ax + (q.y - punti[i].y) * ay) / l2, 0.0, 1.0)
               : 0.0;
    const double dist = std::hypot(q.x - (punti[i].x + ax * t), q.y - (punti[i].y + ay * t));
    // With the strict comparison, a tie such as a shared vertex keeps the earlier stretch.
    if (dist < migliore.distanza)
      migliore = {progressiva[i] + t * (progressiva[i + 1] - progressiva[i]), dist};
  }
  return migliore;
}

size_t percorso_geometrico::passo_a(double c) const {
  if (passi.empty()) return 0;
  const auto it = std::upper_bound(progressiva.begin(), progressiva.end(), c);
  const auto i = it - progressiva.begin() - 1;
  // With progressiva = {0, 50, 120} and c = 120, i is 2 and is clamped to step 1. A chainage
  // before the start gives step 0.
  return static_cast<size_t>(
      std::clamp<std::ptrdiff_t>(i, 0, static_cast<std::ptrdiff_t>(passi.size()) - 1));
}

int32_t metro_di(const std::vector<double>& progressiva_piano, double c) {
  const auto it = std::lower_bound(progressiva_piano.begin(), progressiva_piano.end(), c);
  // The index of the first plan point at or past c is the metre, and a chainage beyond the last
  // plan point gives the vector's size.
  return static_cast<int32_t>(it - progressiva_piano.begin());
}

}  // namespace scenario::importa
