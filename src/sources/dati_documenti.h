// The built-in document source: what the driver's documents of train 31457
// show beyond the two scenario sources, as literal lines, and its writer.
#pragma once

#include <string_view>

#include "sources/disco.h"
#include "sources/scrittore_testo.h"

namespace scenario {

tabella_righe righe_documenti();
esito_io dati_documenti(disco& d, std::string_view nome_linea, std::string_view nome_treno);

}  // namespace scenario
