// The `import` command: a line and a train run from an OpenStreetMap extract
// into the two sources, written into --dir (the current directory by
// default) as one set, never over existing sources without --force. In a
// build without libosmium it says so and ends with the usage status.
#pragma once

#include <ostream>

#include "driver/opzioni.h"

namespace scenario {

int importa_osm(const richiesta& r, std::ostream& out, std::ostream& err);

}  // namespace scenario
