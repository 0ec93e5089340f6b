// How far a compiled plan lies from a drawn track: the plan is moved by the
// rigid motion (a turn and a shift, no stretch) that brings it closest to the
// track, found by least squares on points paired by their length from the
// start, then rounds of nearest points until it settles; then its largest and root-mean-square
// distance from the track, over the points up to where it reaches the track's end.
#pragma once

#include <vector>

#include "compiler/passo_tracciato.h"
#include "importa/adatta_curve.h"
#include "importa/linea_piana.h"

namespace scenario::importa {

struct misura {
  double massima = 0;  // metres
  double rms = 0;      // metres
  size_t punti = 0;    // plan points measured
};

misura misura_adattamento(const std::vector<punto_piano>& piano, const linea_piana& traccia);

}  // namespace scenario::importa
