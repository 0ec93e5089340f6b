// A line thinned to what a picture can show: the points to keep so that no
// dropped point lies farther than `tolleranza` from the line kept
// (Douglas-Peucker, without recursion); the first and the last are always
// kept. At most `massimo` points go into the search, evenly picked, so any
// input is thinned in bounded time.
#pragma once

#include <cstddef>
#include <vector>

#include "strumenti/disegni/svg.h"

namespace scenario {

std::vector<punto_svg> sfoltisci(const std::vector<punto_svg>& punti, double tolleranza,
                                 size_t massimo = 20000);
// The same, as the indices of the points kept.
std::vector<size_t> sfoltisci_indici(const std::vector<punto_svg>& punti, double tolleranza,
                                     size_t massimo = 20000);

}  // namespace scenario
