#include "importa/ripulisci_traccia.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace scenario::importa {

namespace {

// A run's parabola: y = a + b x + c x^2 with x along the chord from `o`
// (unit `u`) and y to its left (unit `n`).
struct parabola {
  punto_piano o, u, n;
  double a = 0, b = 0, c = 0;

  punto_piano su(punto_piano p) const {
    const double x = (p.x - o.x) * u.x + (p.y - o.y) * u.y;
    const double y = a + x * (b + x * c);
    return {o.x + x * u.x + y * n.x, o.y + x * u.y + y * n.y};
  }
};

struct adattata {
  parabola p;
  double residuo = 0;  // sum of squared lateral residuals (m^2)
};

// Solves the 3x3 system m v = r by Gaussian elimination with pivoting; false
// when singular.
bool risolvi(std::array<std::array<double, 3>, 3> m, std::array<double, 3> r,
             std::array<double, 3>& v) {
  for (size_t k = 0; k < 3; ++k) {
    size_t pivot = k;
    for (size_t i = k + 1; i < 3; ++i)
      if (std::abs(m[i][k]) > std::abs(m[pivot][k])) pivot = i;
    if (std::abs(m[pivot][k]) < 1e-12) return false;
    std::swap(m[k], m[pivot]);
    std::swap(r[k], r[pivot]);
    for (size_t i = k + 1; i < 3; ++i) {
      const double f = m[i][k] / m[k][k];
      for (size_t j = k; j < 3; ++j) m[i][j] -= f * m[k][j];
      r[i] -= f * r[k];
    }
  }
  for (size_t k = 3; k-- > 0;) {
    double s = r[k];
    for (size_t j = k + 1; j < 3; ++j) s -= m[k][j] * v[j];
    v[k] = s / m[k][k];
  }
  return true;
}

// What the runs are fitted to: the nodes, and between nodes farther apart
// than `passo_campioni` points of their chord with a lighter weight. A mapper
// leaves a long gap where the track runs straight; without these, a parabola
// fitted to a curve's nodes could sag across the gap before it.
struct campione {
  punto_piano p;
  double s = 0;  // chainage along the drawn track
  double peso = 1;
};

constexpr double passo_campioni = 25;
constexpr double peso_corda = 0.3;

std::vector<campione> campioni(const linea_piana& linea) {
  const std::vector<punto_piano>& nodi = linea.punti();
  const std::vector<double>& s = linea.progressive();
  std::vector<campione> r;
  for (size_t i = 0; i < nodi.size(); ++i) {
    if (i > 0) {
      const double l = s[i] - s[i - 1];
      const auto parti = static_cast<int>(std::floor(l / passo_campioni));
      for (int k = 1; k < parti; ++k) {
        const double t = static_cast<double>(k) / parti;
        r.push_back({{nodi[i - 1].x + (nodi[i].x - nodi[i - 1].x) * t,
                      nodi[i - 1].y + (nodi[i].y - nodi[i - 1].y) * t},
                     s[i - 1] + l * t,
                     peso_corda});
      }
    }
    r.push_back({nodi[i], s[i], 1});
  }
  return r;
}

// The parabola of samples i..j in weighted least squares; x scaled by the
// chord's length so the system stays well conditioned.
adattata adatta(const std::vector<campione>& p, size_t i, size_t j) {
  adattata r;
  const double dx = p[j].p.x - p[i].p.x, dy = p[j].p.y - p[i].p.y;
  const double l = std::hypot(dx, dy);
  if (l < 1) {
    r.residuo = std::numeric_limits<double>::infinity();
    return r;
  }
  r.p.o = p[i].p;
  r.p.u = {dx / l, dy / l};
  r.p.n = {-r.p.u.y, r.p.u.x};
  if (j - i < 2) return r;  // two samples: the chord itself
  std::array<std::array<double, 3>, 3> m{};
  std::array<double, 3> t{};
  for (size_t k = i; k <= j; ++k) {
    const double ox = p[k].p.x - p[i].p.x, oy = p[k].p.y - p[i].p.y;
    const double x = (ox * r.p.u.x + oy * r.p.u.y) / l, y = ox * r.p.n.x + oy * r.p.n.y;
    const std::array<double, 3> f{1, x, x * x};
    for (size_t a = 0; a < 3; ++a) {
      for (size_t b = 0; b < 3; ++b) m[a][b] += p[k].peso * f[a] * f[b];
      t[a] += p[k].peso * f[a] * y;
    }
  }
  std::array<double, 3> v{};
  if (!risolvi(m, t, v)) {
    r.residuo = std::numeric_limits<double>::infinity();
    return r;
  }
  r.p.a = v[0];
  r.p.b = v[1] / l;
  r.p.c = v[2] / (l * l);
  for (size_t k = i; k <= j; ++k) {
    const punto_piano q = r.p.su(p[k].p);
    const double e = std::hypot(p[k].p.x - q.x, p[k].p.y - q.y);
    r.residuo += p[k].peso * e * e;
  }
  return r;
}

// The runs: the samples where one ends and the next begins (first and last
// included), least residual plus price.
std::vector<size_t> tagli(const std::vector<campione>& p) {
  const size_t n = p.size();
  std::vector<double> costo(n, std::numeric_limits<double>::infinity());
  std::vector<size_t> da(n, 0);
  costo[0] = 0;
  for (size_t j = 1; j < n; ++j) {
    const size_t primo = j >= campioni_massimi_tratto ? j + 1 - campioni_massimi_tratto : 0;
    for (size_t i = primo; i < j; ++i) {
      if (!std::isfinite(costo[i])) continue;
      const double c = costo[i] + adatta(p, i, j).residuo + prezzo_tratto;
      if (c < costo[j]) {
        costo[j] = c;
        da[j] = i;
      }
    }
    // Nodes closer than a metre leave no chord: the run goes on through.
    if (!std::isfinite(costo[j])) {
      costo[j] = costo[j - 1];
      da[j] = da[j - 1];
    }
  }
  std::vector<size_t> r{n - 1};
  while (r.back() != 0) r.push_back(da[r.back()]);
  std::reverse(r.begin(), r.end());
  return r;
}

}  // namespace

std::vector<punto_piano> ripulisci_traccia(const linea_piana& linea) {
  const auto metri = static_cast<size_t>(std::floor(linea.lunghezza())) + 1;
  std::vector<punto_piano> r(metri);
  for (size_t m = 0; m < metri; ++m) r[m] = linea.punto(static_cast<double>(m));
  if (linea.punti().size() < 3) return r;
  const std::vector<campione> c = campioni(linea);
  const std::vector<size_t> t = tagli(c);
  std::vector<adattata> tratti;
  for (size_t k = 0; k + 1 < t.size(); ++k) tratti.push_back(adatta(c, t[k], t[k + 1]));
  const auto inizio = [&c, &t](size_t k) { return c[t[k]].s; };
  // Each metre onto its run's parabola; within `fusione` of a join, a blend
  // of the two runs' parabolas, so the cleaned track has no step there.
  size_t k = 0;
  for (size_t m = 0; m < metri; ++m) {
    const auto s = static_cast<double>(m);
    while (k + 1 < tratti.size() && inizio(k + 1) <= s) ++k;
    const punto_piano grezzo = r[m];
    if (!std::isfinite(tratti[k].residuo)) continue;
    punto_piano q = tratti[k].p.su(grezzo);
    const auto fondi = [&](size_t prima, size_t dopo) {
      const double giunto = inizio(dopo);
      const double fusione =
          std::min({25.0, (giunto - inizio(prima)) / 2, (inizio(dopo + 1) - giunto) / 2});
      if (fusione <= 0 || std::abs(s - giunto) >= fusione) return;
      if (!std::isfinite(tratti[prima].residuo) || !std::isfinite(tratti[dopo].residuo)) return;
      const double w = (s - (giunto - fusione)) / (2 * fusione);
      const punto_piano a = tratti[prima].p.su(grezzo), b = tratti[dopo].p.su(grezzo);
      q = {a.x + (b.x - a.x) * w, a.y + (b.y - a.y) * w};
    };
    if (k > 0) fondi(k - 1, k);
    if (k + 1 < tratti.size()) fondi(k, k + 1);
    r[m] = q;
  }
  return r;
}

}  // namespace scenario::importa
