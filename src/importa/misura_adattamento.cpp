#include "importa/misura_adattamento.h"

#include <cmath>

namespace scenario::importa {

namespace {

struct moto {
  double c = 1, s = 0;  // rotation
  double tx = 0, ty = 0;
  punto_piano applica(punto_piano p) const {
    return {c * p.x - s * p.y + tx, s * p.x + c * p.y + ty};
  }
};

// The plan's points moved, each paired with its nearest track point, walking
// the track in order; stops where the plan passes the track's end.
struct coppie {
  std::vector<punto_piano> a, b;
  std::vector<double> d;
};

coppie accoppia(const std::vector<punto_piano>& piano, const linea_piana& traccia, const moto& m) {
  coppie r;
  size_t da = 0;
  const double fine = traccia.lunghezza();
  for (const punto_piano& p : piano) {
    const punto_piano q = m.applica(p);
    const linea_piana::vicino v = traccia.piu_vicino(q, da, 60);
    if (v.s >= fine - 0.5) break;
    r.a.push_back(q);
    r.b.push_back(traccia.punto(v.s));
    r.d.push_back(v.distanza);
  }
  return r;
}

// The rigid motion bringing points a onto points b in least squares.
moto kabsch(const coppie& c) {
  const auto n = static_cast<double>(c.a.size());
  double ax = 0, ay = 0, bx = 0, by = 0;
  for (size_t i = 0; i < c.a.size(); ++i) {
    ax += c.a[i].x;
    ay += c.a[i].y;
    bx += c.b[i].x;
    by += c.b[i].y;
  }
  ax /= n;
  ay /= n;
  bx /= n;
  by /= n;
  double sc = 0, ss = 0;
  for (size_t i = 0; i < c.a.size(); ++i) {
    const double px = c.a[i].x - ax, py = c.a[i].y - ay;
    const double qx = c.b[i].x - bx, qy = c.b[i].y - by;
    sc += px * qx + py * qy;
    ss += px * qy - py * qx;
  }
  const double t = std::atan2(ss, sc);
  moto m{std::cos(t), std::sin(t), 0, 0};
  m.tx = bx - (m.c * ax - m.s * ay);
  m.ty = by - (m.s * ax + m.c * ay);
  return m;
}

moto componi(const moto& dopo, const moto& prima) {
  moto m;
  m.c = dopo.c * prima.c - dopo.s * prima.s;
  m.s = dopo.s * prima.c + dopo.c * prima.s;
  const punto_piano t = dopo.applica({prima.tx, prima.ty});
  m.tx = t.x;
  m.ty = t.y;
  return m;
}

// The first placing: each plan point paired with the track's point at the
// same length from the start (both run the same way), which a curved line
// pins down well; nearest points then refine it.
coppie per_lunghezza(const std::vector<punto_piano>& piano, const linea_piana& traccia) {
  coppie r;
  double l = 0;
  for (size_t i = 0; i < piano.size(); ++i) {
    if (i > 0) l += std::hypot(piano[i].x - piano[i - 1].x, piano[i].y - piano[i - 1].y);
    if (l > traccia.lunghezza()) break;
    r.a.push_back(piano[i]);
    r.b.push_back(traccia.punto(l));
  }
  return r;
}

}  // namespace

misura misura_adattamento(const std::vector<punto_piano>& piano, const linea_piana& traccia) {
  misura r;
  const coppie iniziali = per_lunghezza(piano, traccia);
  if (iniziali.a.size() < 2) return r;
  moto m = kabsch(iniziali);
  // Nearest points and least squares until the motion stops changing.
  for (int giro = 0; giro < 50; ++giro) {
    const coppie c = accoppia(piano, traccia, m);
    if (c.a.size() < 2) break;
    const moto passo = kabsch(c);
    m = componi(passo, m);
    if (std::abs(passo.s) < 1e-9 && std::hypot(passo.tx, passo.ty) < 1e-4) break;
  }
  const coppie c = accoppia(piano, traccia, m);
  double somma = 0;
  for (const double d : c.d) {
    r.massima = std::max(r.massima, d);
    somma += d * d;
  }
  r.punti = c.d.size();
  if (r.punti > 0) r.rms = std::sqrt(somma / static_cast<double>(r.punti));
  return r;
}

}  // namespace scenario::importa
