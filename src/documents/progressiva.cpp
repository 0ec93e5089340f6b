/*
 * Turns route positions into kilometric values. Stretches, read from a compiled table or given
 * directly, are sorted by start, with an upward stretch from 0 put first when needed. A position
 * is counted in its stretch, and cippo_prima rounds that value to the last post passed.
 */
#include "documents/progressiva.h"

#include <algorithm>

namespace scenario {

std::vector<tratto_progressiva> tratti_ordinati(std::vector<tratto_progressiva> tratti) {
  std::stable_sort(
      tratti.begin(), tratti.end(),
      [](const tratto_progressiva& a, const tratto_progressiva& b) { return a.inizio < b.inizio; });
  // The stable sort keeps equal starts in their given order; the added {0, 0, up} makes any
  // position before the first start its own value.
  if (tratti.empty() || tratti.front().inizio > 0) tratti.insert(tratti.begin(), {0, 0, false});
  return tratti;
}

std::vector<tratto_progressiva> tratti_della_tabella(const tabella& t) {
  std::vector<tratto_progressiva> tratti;
  for (size_t r = riga_progressiva_tre; r < riga_progressiva_tre + 3; ++r) {
    const voce_scenario& v = t[r];
    if (v.inizio == 0 && v.fine == 0 && v.posizione == 0) continue;
    const bool decrescente = v.posizione == 1;
    // The compiled value carries 100 more on a descending stretch.
    const int64_t riferimento = decrescente ? int64_t{v.fine} - 100 : v.fine;
    tratti.push_back({v.inizio, static_cast<int32_t>(riferimento), decrescente});
  }
  return tratti_ordinati(std::move(tratti));
}

punto_progressiva progressiva_di(const std::vector<tratto_progressiva>& tratti, int32_t p) {
  size_t k = 0;
  for (size_t i = 0; i < tratti.size(); ++i) {
    if (tratti[i].inizio <= p) k = i;
  }
  if (tratti.empty()) return {p, 0, false};
  const tratto_progressiva& t = tratti[k];
  const int64_t metri = t.decrescente ? int64_t{t.riferimento} - p : int64_t{p} - t.riferimento;
  return {metri, k, t.decrescente};
}

int64_t cippo_prima(const punto_progressiva& k) {
  // Floor and ceiling of a division that may be negative.
  int64_t q = k.metri / 1000;
  const int64_t r = k.metri % 1000;
  // Division truncates towards zero, so one step fixes it: rising -1200 gives q -1 and r -200, so
  // q becomes -2; falling 1200 gives q 1 and r 200, so q becomes 2.
  if (r != 0 && (r < 0) != k.decrescente) q += k.decrescente ? 1 : -1;
  return q;
}

}  // namespace scenario
