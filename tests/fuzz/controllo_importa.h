// The import run on arbitrary bytes taken as an OpenStreetMap extract, with
// every invariant that must hold whatever the file says. Shared by the
// libFuzzer target fuzz_importa and the corpus replay riproduci_importa, so a
// regression input checks exactly what the fuzzer checked.
//
// Input layout (a corpus file):
//   byte 0     the extract's form: bit 0 clear XML (.osm), set PBF (.osm.pbf);
//              bit 1 routes via the station "C"
//   from byte 1  the extract's bytes
// The route asked for runs from the station "A" to the station "B". An empty
// input checks nothing.
//
// The reading ends in data or in one error line. With data whose stations lie
// within `distanza_massima_fuzz` of each other and whose rail ways measure
// `binari_massimi_fuzz` at most (a longer line is the importer's ordinary
// work, only slower than a fuzzer's unit should be), the
// import ends either in one refusal line with nothing written, or in two
// sources that compile with no message, and a fit that is a finite number.
#pragma once

#include <string>
#include <string_view>

namespace scenario {

inline constexpr double distanza_massima_fuzz = 10000;  // metres
inline constexpr double binari_massimi_fuzz = 15000;    // metres

// The input of the extract `estratto` read as `pbf` or XML (the seeds).
std::string ingresso_importa(std::string_view estratto, bool pbf, bool via = false);

// Empty when every invariant held; otherwise a description of the first one
// that broke.
std::string controlla_importa(std::string_view ingresso);

}  // namespace scenario
