/*
 * Keeps a polyline with its running chainage, where s_[i] is the metres along the line to p_[i],
 * and answers two questions with it: the point at a chainage and the nearest point to a place. The
 * constructor fills both vectors in step. segmento binary-searches s_ and serves punto, which
 * interpolates on the segment found. piu_vicino scans forward from a caller-held segment index, so
 * repeated calls along a route stay local.
 */
#include "importa/linea_piana.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace scenario::importa {

linea_piana::linea_piana(const std::vector<punto_piano>& punti) {
  for (const punto_piano& q : punti) {
    if (!p_.empty()) {
      const double l = std::hypot(q.x - p_.back().x, q.y - p_.back().y);
      // Skipping near-duplicates keeps every segment longer than zero, so the divisions in punto
      // and piu_vicino never meet a zero length, and keeps s_ strictly increasing for the binary
      // search.
      if (l < 0.01) continue;
      s_.push_back(s_.back() + l);
    } else {
      s_.push_back(0);
    }
    p_.push_back(q);
  }
}

size_t linea_piana::segmento(double s) const {
  if (p_.size() < 2) return 0;
  const auto it = std::upper_bound(s_.begin(), s_.end(), s);
  const auto i = static_cast<size_t>(std::max<std::ptrdiff_t>(it - s_.begin() - 1, 0));
  // Clamping at both ends sends chainages outside the line onto the end segments. For s_ = {0, 10,
  // 25} and s = 30, upper_bound gives the end, i = 2, and min gives 1.
  return std::min(i, p_.size() - 2);
}

punto_piano linea_piana::punto(double s) const {
  if (p_.empty()) return {};
  if (p_.size() == 1) return p_[0];
  const size_t i = segmento(s);
  const double l = s_[i + 1] - s_[i];
  const double t = (s - s_[i]) / l;
  return {p_[i].x + (p_[i + 1].x - p_[i].x) * t, p_[i].y + (p_[i + 1].y - p_[i].y) * t};
}

linea_piana::vicino linea_piana::piu_vicino(punto_piano q, size_t& da, size_t finestra) const {
  vicino migliore{0, std::numeric_limits<double>::infinity()};
  if (p_.size() < 2) {
    if (!p_.empty()) migliore = {0, std::hypot(q.x - p_[0].x, q.y - p_[0].y)};
    return migliore;
  }
  size_t trovato = da;
  // Segments are looked at while their start lies no more than finestra metres past the end of
  // segment da.
  const double portata = s_[std::min(da + 1, s_.size() - 1)] + static_cast<double>(finestra);
  for (size_t i = da; i + 1 < p_.size() && s_[i] <= portata; ++i) {
    const double ax = p_[i + 1].x - p_[i].x, ay = p_[i + 1].y - p_[i].y;
    const double l2 = ax * ax + ay * ay;
    double t = ((q.x - p_[i].x) * ax + (q.y - p_[i].y) * ay) / l2;
    t = std::clamp(t, 0.0, 1.0);
    const double d = std::hypot(q.x - (p_[i].x + ax * t), q.y - (p_[i].y + ay * t));
    if (d < migliore.distanza) {
      migliore = {s_[i] + t * (s_[i + 1] - s_[i]), d};
      trovato = i;
    }
  }
  // The next call resumes from the segment found, not from zero.
  da = trovato;
  return migliore;
}

linea_piana::vicino linea_piana::piu_vicino(punto_piano q) const {
  size_t da = 0;
  // A window longer than the line lets the scan reach every segment.
  return piu_vicino(q, da, static_cast<size_t>(lunghezza()) + 1);
}

}  // namespace scenario::importa
