// The local metric plane of a route: the WGS84 ellipsoid's east-north plane
// at a centre, stretched along each ray from the centre so that distances
// from it are true along the surface. Over a line of 100 km the lengths and
// curves it shows are right to a few parts in a million. x east, y north.
#pragma once

#include "compiler/passo_tracciato.h"
#include "importa/dati_osm.h"

namespace scenario::importa {

class piano_locale {
 public:
  explicit piano_locale(luogo centro);
  punto_piano proietta(luogo l) const;
  luogo inverso(punto_piano p) const;  // for tests and the elevation look-up

 private:
  luogo centro_;
  double x0_, y0_, z0_;  // the centre on the ellipsoid, earth-centred
  double raggio_;        // the centre's mean radius of curvature
};

// The length of the surface between two near places (metres).
double distanza_metri(luogo a, luogo b);

}  // namespace scenario::importa
