// The drawn track cleaned of its mapping noise before the curves are fitted.
// OSM nodes carry a few metres of noise each; a track is made of straights
// and arcs, so the nodes are split into runs each fitted in least squares by
// a parabola in its chord's frame (an arc or a straight, to a fraction of a
// metre over the runs chosen), the split chosen by dynamic programming as the
// one with the least residual plus a price per run. A run of two nodes is a
// straight; a long straight mapped with few nodes is one run. Every metre of
// the track is then moved across onto its run's parabola, blended over the
// joins, so the noise is averaged over a whole straight or arc instead of
// being followed node by node.
#pragma once

#include <vector>

#include "importa/linea_piana.h"

namespace scenario::importa {

// The price of one more run, in square metres of residual: about what
// three fitted parameters take out of a run's noise, several times over,
// so noise alone never buys a split.
inline constexpr double prezzo_tratto = 30;
// At most this many samples in one run (bounds the work on dense mapping).
inline constexpr size_t campioni_massimi_tratto = 60;

// The cleaned track at every metre of `linea` (lunghezza() + 1 points,
// floor-rounded), point i standing for the drawn track's chainage i.
std::vector<punto_piano> ripulisci_traccia(const linea_piana& linea);

}  // namespace scenario::importa
