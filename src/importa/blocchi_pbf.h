// The blob framing of a PBF extract walked before libosmium reads it: each
// blob is a 4-byte big-endian length, a BlobHeader of that length (its type,
// field 1, and the blob's size, field 3) and the blob. libosmium compares a
// header's type without checking the type is there, an undefined operation
// on a header that lacks it; such a file is refused here. Everything else a
// header may get wrong is left to libosmium to report. Reads the headers
// only, skipping every blob, so a country extract costs a few reads.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace scenario::importa {

// The reason a PBF extract is refused, or none.
std::optional<std::string> blocchi_pbf_senza_tipo(std::string_view dati);
std::optional<std::string> blocchi_pbf_senza_tipo(std::istream& in);

}  // namespace scenario::importa
