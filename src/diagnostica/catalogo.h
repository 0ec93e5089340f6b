// The one catalogue of diagnostics: each id once, with its default level,
// its one-line message (%0, %1 ... stand for the diagnostic's arguments), a
// longer explanation and a wrong and a right example for `explain`. An error
// of the register carries its number; its text form stays "errore N: ...".
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "diagnostica/diagnostico.h"

namespace scenario {

struct voce_catalogo {
  std::string_view id;  // kebab-case, stable: users name it in -W/-A/-D
  gravita livello;      // the default level
  std::string_view messaggio;
  std::string_view spiegazione;
  std::string_view esempio_errato;
  std::string_view esempio_corretto;
  int32_t numero = 0;  // the register's number, 0 for a warning of ours
};

// Every entry, in the catalogue's order.
std::span<const voce_catalogo> catalogo();

// The entry of `id`; nullptr when there is none.
const voce_catalogo* cerca_voce(std::string_view id);

// The entry of an error number of the register; nullptr when there is none.
const voce_catalogo* voce_di_numero(int32_t numero);

}  // namespace scenario
