// A diagnostic's message in words: the catalogue's line with %0, %1 ...
// replaced by its arguments, and "errore N: " before it for an error of the
// register. An argument missing stays "%N" visibly; one not named is left out.
#pragma once

#include <string>

#include "diagnostica/diagnostico.h"

namespace scenario {

std::string testo_messaggio(const diagnostico& d);

// The whole line after the place: "errore N: ..." for an error of the
// register, "errore: ..." for any other error, "avviso: ..." or "nota: ...".
std::string testo_livellato(const diagnostico& d, gravita livello);

}  // namespace scenario
