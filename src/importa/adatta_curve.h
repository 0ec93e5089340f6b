// The curve fit: the rows of straights and curves (six curvature classes,
// either side) that make the plan the compiler integrates metre by metre
// follow a drawn track. The track is cleaned of its mapping noise first
// (ripulisci_traccia: straights and arcs fitted to the nodes), smoothed (OSM
// ways kink at their nodes), a curve tighter than the tightest class drawn
// again as the wider one that straddles it, then the compiler's own step is run as a path
// follower: each metre takes the class nearest to the curvature that steers
// the plan onto the track, keeping its class until another is clearly
// better, so a curve between two classes becomes a few long alternating rows.
#pragma once

#include <cstdint>
#include <vector>

#include "compiler/passo_tracciato.h"
#include "importa/linea_piana.h"

namespace scenario::importa {

// The smoothing distance: the standard deviation (metres along the track)
// of the Gaussian that the drawn track is smoothed with.
inline constexpr double distanza_levigatura = 25;

// One curve row: points inizio + 1 .. inizio + lunghezza turn by the class's
// curvature; `classe` 1..6; `sinistra` for a left-hand curve.
struct riga_curva {
  int32_t inizio = 0;
  int32_t lunghezza = 0;
  int classe = 1;
  bool sinistra = false;
};

// The curvature (per metre, right-hand positive) of a class 1..6.
double curvatura_classe(int classe);

// Where the plan stands in the track's frame: plan point (x, y) is the
// track's point origine + x * destra + y * avanti.
struct riferimento_piano {
  punto_piano origine;
  punto_piano avanti;  // unit vector of the track's first direction
};

struct adattamento {
  std::vector<riga_curva> righe;
  riferimento_piano riferimento;
  // The track's chainage at each plan point 0 .. metri: where on the drawn
  // track the plan stands, to put each object at its drawn place.
  std::vector<double> progressiva;
};

// The rows for `metri` metres of plan following `linea` from its start.
adattamento adatta_curve(const linea_piana& linea, int32_t metri);

// The plan the compiler integrates from the rows (points 0 .. metri), with
// its own step functions.
std::vector<punto_piano> integra_piano(const std::vector<riga_curva>& righe, int32_t metri);

}  // namespace scenario::importa
