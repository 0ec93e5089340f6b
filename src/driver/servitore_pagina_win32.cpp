// Windows: no server. The program there may import only the system's core
// libraries (no Winsock), so compile --serve is refused on the command line
// (servitore_disponibile); this is only its link-time stand-in.
#include "driver/servitore_pagina.h"

namespace scenario {

std::unique_ptr<servitore_pagina> servitore_pagina::avvia(const std::filesystem::path&,
                                                          const std::string&, uint16_t,
                                                          std::string& motivo, limiti_servitore) {
  motivo = "--serve non e' disponibile su Windows";
  return nullptr;
}

}  // namespace scenario
