#include "sources/nome_stampabile.h"

#include "diagnostica/testo.h"

namespace scenario {

// One escaping for every byte a message quotes (diagnostica/testo.h).
std::string nome_stampabile(std::string_view testo) { return stampabile(testo); }

std::string nome_json(std::string_view testo) { return stampabile_json(testo); }

std::string riga_guasto(const esito_io& e) {
  std::string r = "compila_scenario: " + nome_stampabile(e.file) + ": " + nome_stampabile(e.motivo);
  if (!e.nota.empty()) r += "\ncompila_scenario: nota: " + nome_stampabile(e.nota);
  return r;
}

}  // namespace scenario
