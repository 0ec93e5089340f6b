// The station matcher: the stations of the extract (railway=station|halt,
// public_transport=station) whose `name`, else whose `name:*`, equals the
// name asked for once both are folded (case and accents ignored). A name
// matching none is refused with the closest names of the file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "importa/dati_osm.h"

namespace scenario::importa {

struct esito_stazione {
  std::vector<size_t> candidate;  // indices into dati_osm::stazioni
  std::string errore;             // when there is none
};

esito_stazione cerca_stazione(const dati_osm& d, std::string_view nome);

// The name a station row shows: `name`, else the first `name:*`, else its id.
std::string nome_stazione(const oggetto_osm& s);

}  // namespace scenario::importa
