/*
 * Gives each grid cell type code an Italian name for reports and dumps. The switch covers the
 * twelve named codes, and any other value falls to the default.
 */
#include "strumenti/letture/nomi_tipi.h"

#include "compiler/cella.h"

namespace scenario {

std::string_view nome_tipo_cella(uint8_t tipo) {
  switch (tipo) {
    case cella_libera:
      return "libera";
    case segnale:
      return "segnale";
    case fine_rallentamento:
      return "fine rallentamento";
    case inizio_rallentamento:
      return "inizio rallentamento";
    case avviso_rallentamento:
      return "avviso rallentamento";
    case approccio_rallentamento:
      return "approccio rallentamento";
    case indicatore_velocita:
      return "indicatore di velocita'";
    case punto_stazione:
      return "punto stazione";
    case marcatore_montagna:
      return "marcatore montagna";
    case punto_valore:
      return "punto valore";
    case punto_abbattimento:
      return "punto abbattimento";
    case cartello_indicatore:
      return "cartello indicatore";
    // Unknown codes get a fixed word rather than an error, so a dump of a damaged file still
    // prints every cell.
    default:
      return "sconosciuto";
  }
}

}  // namespace scenario
