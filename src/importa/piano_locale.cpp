/*
 * Converts between geodetic places and a local metric plane around a centre by way of
 * earth-centred coordinates on the WGS84 ellipsoid. The constructor caches the centre's
 * earth-centred position and its mean radius of curvature. proietta rotates a place's offset from
 * the centre into east, north and up, then stretches the horizontal part to an arc length. inverso
 * undoes those steps and iterates back to latitude and longitude. distanza_metri measures the
 * straight chord between the two earth-centred points.
 */
#include "importa/piano_locale.h"

#include <cmath>
#include <numbers>

namespace scenario::importa {

namespace {

constexpr double semiasse = 6378137.0;
constexpr double schiacciamento = 1 / 298.257223563;
// First eccentricity squared, derived from the flattening as f(2−f).
constexpr double e2 = schiacciamento * (2 - schiacciamento);
constexpr double gradi = std::numbers::pi / 180;

struct terna {
  double x, y, z;
};

// With the default height every place lies on the ellipsoid surface; n is the prime-vertical
// radius at latitude f.
terna geocentrico(luogo l, double quota = 0) {
  const double f = l.lat * gradi, g = l.lon * gradi;
  const double n = semiasse / std::sqrt(1 - e2 * std::sin(f) * std::sin(f));
  return {(n + quota) * std::cos(f) * std::cos(g), (n + quota) * std::cos(f) * std::sin(g),
          (n * (1 - e2) + quota) * std::sin(f)};
}

// Geodetic latitude and longitude of an earth-centred point (a few
// fixed-point steps; centimetre-exact near the surface).
luogo geodetico(terna t) {
  const double lon = std::atan2(t.y, t.x);
  const double p = std::hypot(t.x, t.y);
  // The first guess assumes height zero; each of the five passes recomputes n and the height h
  // from the current latitude and refines it, with no convergence test.
  double lat = std::atan2(t.z, p * (1 - e2));
  for (int i = 0; i < 5; ++i) {
    const double n = semiasse / std::sqrt(1 - e2 * std::sin(lat) * std::sin(lat));
    const double h = p / std::cos(lat) - n;
    lat = std::atan2(t.z, p * (1 - e2 * n / (n + h)));
  }
  return {lat / gradi, lon / gradi};
}

}  // namespace

piano_locale::piano_locale(luogo centro) : centro_(centro) {
  const terna c = geocentrico(centro);
  x0_ = c.x;
  y0_ = c.y;
  z0_ = c.z;
  const double f = centro.lat * gradi;
  const double w = 1 - e2 * std::sin(f) * std::sin(f);
  // The meridian radius a(1−e²)/w^1.5 and the prime-vertical radius a/√w; their geometric mean is
  // the sphere radius used for the arc stretch.
  const double meridiano = semiasse * (1 - e2) / std::pow(w, 1.5);
  const double primo_verticale = semiasse / std::sqrt(w);
  raggio_ = std::sqrt(meridiano * primo_verticale);
}

punto_piano piano_locale::proietta(luogo l) const {
  const terna t = geocentrico(l);
  const double dx = t.x - x0_, dy = t.y - y0_, dz = t.z - z0_;
  const double f = centro_.lat * gradi, g = centro_.lon * gradi;
  // East-north-up rotation at the centre's latitude f and longitude g; su is negative away from
  // the centre, where the surface drops below the tangent plane.
  const double est = -std::sin(g) * dx + std::cos(g) * dy;
  const double nord =
      -std::sin(f) * std::cos(g) * dx - std::sin(f) * std::sin(g) * dy + std::cos(f) * dz;
  const double su =
      std::cos(f) * std::cos(g) * dx + std::cos(f) * std::sin(g) * dy + std::sin(f) * dz;
  const double rho = std::hypot(est, nord);
  // At the centre the direction est/rho would divide by zero.
  if (rho < 1e-9) return {0, 0};
  // The arc from the centre, not its chord's shadow on the plane.
  const double arco = raggio_ * std::atan2(rho, raggio_ + su);
  return {est * arco / rho, nord * arco / rho};
}

luogo piano_locale::inverso(punto_piano p) const {
  const double arco = std::hypot(p.x, p.y);
  double est = p.x, nord = p.y, su = 0;
  // Mirrors proietta on the sphere of radius raggio_: the arc becomes angle a, horizontal distance
  // R sin a and drop R(cos a − 1), and geodetico then discards the leftover height.
  if (arco > 1e-9) {
    const double a = arco / raggio_;
    const double rho = raggio_ * std::sin(a);
    est = p.x * rho / arco;
    nord = p.y * rho / arco;
    su = raggio_ * (std::cos(a) - 1);
  }
  const double f = centro_.lat * gradi, g = centro_.lon * gradi;
  // The transpose of the rotation in proietta, with the centre added back.
  const terna t{
      x0_ - std::sin(g) * est - std::sin(f) * std::cos(g) * nord + std::cos(f) * std::cos(g) * su,
      y0_ + std::cos(g) * est - std::sin(f) * std::sin(g) * nord + std::cos(f) * std::sin(g) * su,
      z0_ + std::cos(f) * nord + std::sin(f) * su};
  return geodetico(t);
}

double distanza_metri(luogo a, luogo b) {
  const terna p = geocentrico(a), q = geocentrico(b);
  const double corda =
      std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.z - q.z) * (p.z - q.z));
  // Between near places the chord is the arc to a part in a billion.
  return corda;
}

}  // namespace scenario::importa
