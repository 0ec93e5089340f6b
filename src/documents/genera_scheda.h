// The train card of any compiled scenario: the boxed header, then one row per
// station and per change of the speed limit or of the running speed, in route
// order, with a ruled row where the kilometric stretch changes. The layout is
// the built-in card's; a name is shortened to its cell, a kilometric value
// too wide widens its column on every row.
#pragma once

#include <string>
#include <vector>

#include "documents/fatti_scenario.h"
#include "sources/sorgente_documenti.h"

namespace scenario {

std::vector<std::string> scheda_di(const fatti_scenario& f, const sorgente_documenti& d);

}  // namespace scenario
