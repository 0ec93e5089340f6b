// The SRTM elevation tile (.hgt): a square of big-endian 16-bit heights in
// metres, 1201 or 3601 samples a side (3 or 1 arc-second), rows from north
// to south, covering one degree whose south-west corner the file's name
// gives (N45E007.hgt). Read from memory; voids (-32768) have no height.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "importa/dati_osm.h"

namespace scenario::importa {

class tessera_hgt {
 public:
  // The tile from its file name (any directory before it) and bytes; an
  // error line when either is not a tile's.
  static std::optional<tessera_hgt> leggi(std::string_view nome, std::string_view byte,
                                          std::string& errore);
  // The height at a place, interpolated between the four samples around
  // it; none outside the tile or next to a void.
  std::optional<double> quota(luogo l) const;

 private:
  int lat0_ = 0, lon0_ = 0;  // south-west corner, degrees
  int lato_ = 0;             // samples a side
  std::vector<int16_t> campioni_;
};

}  // namespace scenario::importa
