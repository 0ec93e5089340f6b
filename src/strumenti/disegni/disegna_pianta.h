// The track plan seen from above as an SVG document: the metre-by-metre plan
// as one line, thinned to what the picture can show, with the tunnels drawn
// over it, a tick at every kilometre of the route, the stations, tunnels and
// signals named where their names find room (no label covers another or a
// mark), the plan's own axes in kilometres from the route start (no north:
// the plan has none) and a scale bar. A plan with no usable point gives a
// picture that says so. The document's size is bounded by the picture,
// whatever the files hold.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "compiler/uscita.h"
#include "strumenti/disegni/svg.h"
#include "strumenti/letture/elementi.h"

namespace scenario {

std::string disegno_pianta(const scenario_compilato& s, const elementi_linea& e,
                           const std::string& titolo);

// Where disegno_pianta puts each of `metri` (positions along the route): the
// plan's point nearest to it, in the picture's coordinates. Empty when the
// plan has no usable point (the picture then says so); a page marks a place
// on the drawing with it.
std::vector<punto_svg> posizioni_pianta(const scenario_compilato& s, const elementi_linea& e,
                                        const std::vector<double>& metri);

}  // namespace scenario
