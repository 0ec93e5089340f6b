#include "importa/adatta_curve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "importa/ripulisci_traccia.h"

namespace scenario::importa {

namespace {

// Stiffness of the path follower: it pulls the plan back onto the track
// over about 1 / omega metres, critically damped.
constexpr double omega = 1.0 / 40;
// How much better (per metre) a class must be to replace the current one,
// at least, and as a share of the two classes' difference.
constexpr double margine_minimo = 5e-5;
constexpr double margine_quota = 0.5;
// Shortest run of one class before another may follow (metres).
constexpr int32_t corsa_minima = 5;

constexpr std::array<double, 7> curvature{0, 0.0001, 0.0002, 0.0004, 0.001, 0.002, 0.003};

// The track every metre, cleaned and smoothed: a Gaussian along its length, the ends
// extended by their point reflection so they are not pulled inward.
std::vector<punto_piano> levigata(const linea_piana& linea) {
  const std::vector<punto_piano> grezzi = ripulisci_traccia(linea);
  const auto n = static_cast<int64_t>(grezzi.size());
  const auto r = static_cast<int64_t>(std::ceil(3 * distanza_levigatura));
  std::vector<double> peso(static_cast<size_t>(r) + 1);
  for (int64_t k = 0; k <= r; ++k) {
    const double z = static_cast<double>(k) / distanza_levigatura;
    peso[static_cast<size_t>(k)] = std::exp(-0.5 * z * z);
  }
  const auto a = [&grezzi, n](int64_t i) -> punto_piano {
    if (i < 0) {
      const punto_piano& q = grezzi[static_cast<size_t>(std::min(-i, n - 1))];
      return {2 * grezzi[0].x - q.x, 2 * grezzi[0].y - q.y};
    }
    if (i >= n) {
      const punto_piano& u = grezzi[static_cast<size_t>(n - 1)];
      const punto_piano& q = grezzi[static_cast<size_t>(std::max<int64_t>(2 * (n - 1) - i, 0))];
      return {2 * u.x - q.x, 2 * u.y - q.y};
    }
    return grezzi[static_cast<size_t>(i)];
  };
  std::vector<punto_piano> r_(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) {
    double sx = 0, sy = 0, sw = 0;
    for (int64_t k = -r; k <= r; ++k) {
      const double w = peso[static_cast<size_t>(std::abs(k))];
      const punto_piano q = a(i + k);
      sx += w * q.x;
      sy += w * q.y;
      sw += w;
    }
    r_[static_cast<size_t>(i)] = {sx / sw, sy / sw};
  }
  return r_;
}

struct traccia {
  std::vector<punto_piano> p;  // every metre, in the plan's frame
  std::vector<double> rotta;   // direction, radians, unwrapped (counter-clockwise)

  punto_piano punto(double s) const {
    const auto n = static_cast<int64_t>(p.size());
    if (n == 1) return p[0];
    const int64_t i = std::clamp<int64_t>(static_cast<int64_t>(std::floor(s)), 0, n - 2);
    const double t = s - static_cast<double>(i);
    const punto_piano& a = p[static_cast<size_t>(i)];
    const punto_piano& b = p[static_cast<size_t>(i + 1)];
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  double rotta_a(double s) const {
    const auto n = static_cast<int64_t>(rotta.size());
    const int64_t i = std::clamp<int64_t>(static_cast<int64_t>(std::floor(s)), 0, n - 1);
    return rotta[static_cast<size_t>(i)];
  }
  std::vector<double> kappa;  // the curvature to steer by, every metre

  // Right-hand curvature at s, over +-5 m.
  double curvatura(double s) const { return -(rotta_a(s + 5) - rotta_a(s - 5)) / 10; }
  double curvatura_guida(double s) const {
    const auto n = static_cast<int64_t>(kappa.size());
    return kappa[static_cast<size_t>(std::clamp<int64_t>(std::llround(s), 0, n - 1))];
  }
};

// A curve tighter than the tightest class (333 m) cannot be followed: the
// turn it lacks is moved to its two ends, half before and half after, so
// the plan starts turning earlier and stops later and straddles the curve.
// Returns the stretches changed (first and last index).
std::vector<std::pair<int64_t, int64_t>> sposta_eccesso(std::vector<double>& k) {
  std::vector<std::pair<int64_t, int64_t>> cambiati;
  const double kmax = curvature.back();
  const auto n = static_cast<int64_t>(k.size());
  for (int64_t i = 0; i < n;) {
    if (std::abs(k[static_cast<size_t>(i)]) <= kmax) {
      ++i;
      continue;
    }
    const double segno = k[static_cast<size_t>(i)] > 0 ? 1 : -1;
    int64_t j = i;
    double eccesso = 0;
    for (; j < n && k[static_cast<size_t>(j)] * segno > kmax; ++j) {
      eccesso += k[static_cast<size_t>(j)] * segno - kmax;
      k[static_cast<size_t>(j)] = segno * kmax;
    }
    int64_t prima = i - 1, dopo = j;
    bool verso_dopo = false;
    while (eccesso > 1e-12 && (prima >= 0 || dopo < n)) {
      int64_t& q = verso_dopo ? dopo : prima;
      verso_dopo = !verso_dopo;
      if (q < 0 || q >= n) continue;
      double& x = k[static_cast<size_t>(q)];
      const double spazio = kmax - x * segno;
      if (spazio > 0) {
        const double d = std::min(spazio, eccesso / 2 > 1e-9 ? eccesso / 2 : eccesso);
        x += segno * d;
        eccesso -= d;
      }
      q += (&q == &dopo) ? 1 : -1;
    }
    cambiati.push_back({std::max<int64_t>(prima, 0), std::min(dopo, n - 1)});
    i = j;
  }
  return cambiati;
}

// The track over a straddled stretch drawn again from its new curvature, so
// that the path the plan is steered onto is one it can follow: the straddle
// runs outside the tight curve, tangent to the same straights. What the
// integration misses at the stretch's end is spread along it.
void ridisegna(std::vector<punto_piano>& p, const std::vector<double>& k, int64_t da, int64_t a) {
  const auto n = static_cast<int64_t>(p.size());
  if (da < 1 || a + 2 >= n || a <= da) return;
  const auto at = [&p](int64_t i) -> punto_piano& { return p[static_cast<size_t>(i)]; };
  double rotta = std::atan2(at(da).y - at(da - 1).y, at(da).x - at(da - 1).x);
  std::vector<punto_piano> nuovi{at(da)};
  for (int64_t i = da; i <= a; ++i) {
    const double ki = k[static_cast<size_t>(i)];
    const double media = rotta - ki / 2;
    nuovi.push_back({nuovi.back().x + std::cos(media), nuovi.back().y + std::sin(media)});
    rotta -= ki;
  }
  const punto_piano scarto{nuovi.back().x - at(a + 1).x, nuovi.back().y - at(a + 1).y};
  const auto passi = static_cast<double>(a + 1 - da);
  for (int64_t i = da + 1; i <= a; ++i) {
    const double w = static_cast<double>(i - da) / passi;
    const punto_piano& q = nuovi[static_cast<size_t>(i - da)];
    at(i) = {q.x - scarto.x * w, q.y - scarto.y * w};
  }
}

// The direction at every point, from its two neighbours.
void calcola_rotta(traccia& t) {
  t.rotta.resize(t.p.size());
  const size_t n = t.p.size();
  double prima = 0;
  for (size_t i = 0; i < n; ++i) {
    const punto_piano& a = t.p[i == 0 ? 0 : i - 1];
    const punto_piano& b = t.p[std::min(i + 1, n - 1)];
    double r = std::atan2(b.y - a.y, b.x - a.x);
    if (n < 2) r = std::atan2(1.0, 0.0);
    if (i > 0) {
      // Unwrapped: never a jump of more than half a turn.
      while (r - prima > std::numbers::pi) r -= 2 * std::numbers::pi;
      while (r - prima < -std::numbers::pi) r += 2 * std::numbers::pi;
    }
    t.rotta[i] = r;
    prima = r;
  }
}

traccia prepara(const linea_piana& linea, riferimento_piano& rif) {
  std::vector<punto_piano> lisci = levigata(linea);
  traccia t;
  const punto_piano o = lisci[0];
  const punto_piano f = lisci[std::min<size_t>(lisci.size() - 1, 10)];
  double ax = f.x - o.x, ay = f.y - o.y;
  const double l = std::hypot(ax, ay);
  if (l > 1e-9) {
    ax /= l;
    ay /= l;
  } else {
    ax = 0;
    ay = 1;
  }
  rif = {o, {ax, ay}};
  // The plan's x is the track's right (avanti turned clockwise), y its forward.
  const double dx = ay, dy = -ax;
  t.p.reserve(lisci.size());
  for (const punto_piano& q : lisci) {
    const double rx = q.x - o.x, ry = q.y - o.y;
    t.p.push_back({rx * dx + ry * dy, rx * ax + ry * ay});
  }
  calcola_rotta(t);
  const size_t n = t.p.size();
  t.kappa.resize(n);
  for (size_t i = 0; i < n; ++i) t.kappa[i] = t.curvatura(static_cast<double>(i));
  const auto cambiati = sposta_eccesso(t.kappa);
  for (const auto& [da, a] : cambiati) ridisegna(t.p, t.kappa, da, a);
  if (!cambiati.empty()) calcola_rotta(t);
  return t;
}

// The class (signed, -6..6) nearest to the wanted curvature, or the current
// one while it is not clearly worse.
int scegli_classe(double voluta, int attuale, int32_t corsa) {
  int migliore = 0;
  double errore = std::abs(voluta);
  for (int c = -6; c <= 6; ++c) {
    const double k =
        c < 0 ? -curvature[static_cast<size_t>(-c)] : curvature[static_cast<size_t>(c)];
    if (std::abs(voluta - k) < errore) {
      errore = std::abs(voluta - k);
      migliore = c;
    }
  }
  if (migliore == attuale || corsa < corsa_minima) return attuale;
  const auto k = [](int c) {
    return c < 0 ? -curvature[static_cast<size_t>(-c)] : curvature[static_cast<size_t>(c)];
  };
  const double guadagno = std::abs(voluta - k(attuale)) - errore;
  const double margine =
      std::max(margine_minimo, margine_quota * std::abs(k(migliore) - k(attuale)));
  return guadagno >= margine ? migliore : attuale;
}

}  // namespace

adattamento adatta_curve(const linea_piana& linea, int32_t metri) {
  adattamento r;
  if (linea.punti().size() < 2 || metri < 2) return r;
  const traccia t = prepara(linea, r.riferimento);
  const double fine = static_cast<double>(t.p.size() - 1);
  punto_piano penultimo{0, 0}, ultimo{0, 1};
  double s = 1;  // the track's chainage nearest to `ultimo`
  int classe = 0;
  int32_t corsa = corsa_minima;
  riga_curva aperta{};
  const auto chiudi = [&r, &aperta] {
    if (aperta.lunghezza > 0) r.righe.push_back(aperta);
    aperta = {};
  };
  r.progressiva = {0, 1};
  r.progressiva.reserve(static_cast<size_t>(metri) + 1);
  for (int32_t m = 2; m <= metri; ++m) {
    // Where the plan stands on the track: the nearest point a little ahead
    // of the last one (the plan's step grows slowly inside curves).
    double migliore_s = s, migliore_d = 1e300;
    // Past the track's end the plan runs straight on: its chainage with it.
    if (s >= fine - 1) migliore_s = s + std::hypot(ultimo.x - penultimo.x, ultimo.y - penultimo.y);
    for (double q = s; s < fine - 1 && q <= std::min(fine, s + 4); q += 0.25) {
      const punto_piano p = t.punto(q);
      const double d = (p.x - ultimo.x) * (p.x - ultimo.x) + (p.y - ultimo.y) * (p.y - ultimo.y);
      if (d < migliore_d) {
        migliore_d = d;
        migliore_s = q;
      }
    }
    s = migliore_s;
    r.progressiva[static_cast<size_t>(m - 1)] = s;
    int nuova = 0;
    if (s < fine - 1) {
      const double rotta = t.rotta_a(s);
      const double tx = std::cos(rotta), ty = std::sin(rotta);
      const punto_piano q = t.punto(s);
      // Right of the track and heading to its right are positive.
      const double laterale = (ultimo.x - q.x) * ty - (ultimo.y - q.y) * tx;
      const double dx = ultimo.x - penultimo.x, dy = ultimo.y - penultimo.y;
      const double deriva = std::atan2(dx * ty - dy * tx, dx * tx + dy * ty);
      const double voluta =
          t.curvatura_guida(s + 1) - 2 * omega * deriva - omega * omega * laterale;
      nuova = scegli_classe(voluta, classe, corsa);
    }
    if (nuova != classe) {
      chiudi();
      corsa = 0;
      classe = nuova;
      if (classe != 0) aperta = {m - 1, 0, std::abs(classe), classe < 0};
    }
    ++corsa;
    if (classe != 0) ++aperta.lunghezza;
    const double k = classe < 0 ? -curvature[static_cast<size_t>(-classe)]
                                : curvature[static_cast<size_t>(classe)];
    const punto_piano nuovo =
        classe != 0 ? passo_curva(ultimo, penultimo, k) : passo_rettilineo(ultimo, penultimo);
    penultimo = ultimo;
    ultimo = nuovo;
    r.progressiva.push_back(r.progressiva.back() +
                            std::hypot(ultimo.x - penultimo.x, ultimo.y - penultimo.y));
  }
  chiudi();
  return r;
}

double curvatura_classe(int classe) {
  return curvature[static_cast<size_t>(std::clamp(classe, 0, 6))];
}

std::vector<punto_piano> integra_piano(const std::vector<riga_curva>& righe, int32_t metri) {
  std::vector<punto_piano> p{{0, 0}, {0, 1}};
  p.reserve(static_cast<size_t>(std::max(metri, 1)) + 1);
  size_t r = 0;
  for (int32_t m = 2; m <= metri; ++m) {
    while (r < righe.size() && righe[r].inizio + righe[r].lunghezza < m) ++r;
    const punto_piano& u = p[static_cast<size_t>(m - 1)];
    const punto_piano& v = p[static_cast<size_t>(m - 2)];
    if (r < righe.size() && m > righe[r].inizio) {
      const double k = curvatura_classe(righe[r].classe);
      p.push_back(passo_curva(u, v, righe[r].sinistra ? -k : k));
    } else {
      p.push_back(passo_rettilineo(u, v));
    }
  }
  return p;
}

}  // namespace scenario::importa
