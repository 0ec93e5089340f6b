// Stretches along a line (tunnels in metres, bands in pixels) as disjoint
// ones in order: overlapping ones always joined, those closer than a gap
// joined too, and the gap doubled until no more than a number are left, so a
// drawing never gets more than it can show.
#pragma once

#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

namespace scenario {

// `vicini`: the gap first allowed; `massimi`: how many may be left; once the
// gap has passed `scarto_massimo` it grows no more, and what it joined is kept.
std::vector<std::pair<double, double>> unisci_tratti(
    std::vector<std::pair<double, double>> tratti, double vicini, size_t massimi,
    double scarto_massimo = std::numeric_limits<double>::infinity());

}  // namespace scenario
