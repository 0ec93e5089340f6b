// Gradients from heights: the heights along the route (from `ele` tags of
// the route's nodes, else from elevation tiles, else none: a level line),
// one gradient a 200 m block, the slope of the least-squares line through
// the heights of the 400 m around the block, rounded to whole per mille
// (halves to even) and held to the compiler's -100..155.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "importa/linea_importata.h"

namespace scenario::importa {

inline constexpr int32_t media_quote = 400;      // metres of the moving average
inline constexpr int32_t blocco_pendenza = 200;  // metres of one gradient

// `quote`: (route metre, height) in any order. Rows only where the gradient
// changes, the first at 0 when it is not level there.
std::vector<pendenza_importata> pendenze_da_quote(std::vector<std::pair<double, double>> quote,
                                                  int32_t lunghezza);

}  // namespace scenario::importa
