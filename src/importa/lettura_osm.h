// Reading an OpenStreetMap extract (.osm.pbf, .osm, .osm.bz2) with libosmium,
// in two streaming passes: the ways first (which rail ways, platforms and
// station areas there are, hence which nodes matter), then the nodes (their
// places, and the tagged ones). Memory grows with the railway's data only,
// never with the whole extract. Either a file on disk or bytes in memory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "importa/dati_osm.h"

namespace scenario::importa {

struct estratto_osm {
  std::string nome;         // shown in messages; on disk, the path read
  bool in_memoria = false;  // true: `dati` holds the bytes, `formato` their kind
  std::string_view dati;
  std::string formato;  // "pbf", "osm", "osm.bz2" (in memory)
};

// The format told by a file's name: "pbf", "osm", "osm.bz2"; none for others.
std::optional<std::string> formato_da_nome(std::string_view nome);

struct esito_lettura {
  std::optional<dati_osm> dati;
  std::string errore;  // one line, when there is no data
};

// Never throws: a file libosmium cannot read (empty, truncated, hostile) is
// an error line.
esito_lettura leggi_osm(const estratto_osm& e);

}  // namespace scenario::importa
