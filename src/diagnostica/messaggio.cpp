/*
 * Expands a diagnostic's catalogue message and prefixes it by level, looking the id up again in
 * the catalogue each time.
 */
#include "diagnostica/messaggio.h"

#include "diagnostica/catalogo.h"
#include "diagnostica/testo.h"

namespace scenario {

std::string testo_messaggio(const diagnostico& d) {
  const voce_catalogo* v = cerca_voce(d.id);
  // An id the catalogue lacks is a fault of ours: say what is known.
  const std::string_view forma = v != nullptr ? v->messaggio : d.id;
  std::string r;
  for (size_t i = 0; i < forma.size(); ++i) {
    // Only one digit is read after "%", so "%10" becomes argument 1 followed by a literal "0". A
    // "%" without a digit is copied as is.
    if (forma[i] == '%' && i + 1 < forma.size() && forma[i + 1] >= '0' && forma[i + 1] <= '9') {
      const auto k = static_cast<size_t>(forma[i + 1] - '0');
      if (k < d.argomenti.size()) {
        r += d.argomenti[k];
      } else {
        r += forma.substr(i, 2);
      }
      ++i;
      continue;
    }
    r += forma[i];
  }
  return r;
}

std::string testo_livellato(const diagnostico& d, gravita livello) {
  const std::string m = testo_messaggio(d);
  switch (livello) {
    case gravita::errore: {
      const voce_catalogo* v = cerca_voce(d.id);
      // The diagnostic's own code wins over the catalogue's number; with neither, the line gets
      // the plain "errore: " prefix.
      const int32_t n = d.codice_errore != 0 ? d.codice_errore : v != nullptr ? v->numero : 0;
      return n != 0 ? riga_errore(n, m) : "errore: " + m;
    }
    case gravita::avviso:
      return "avviso: " + m;
    case gravita::nota:
      break;
  }
  return "nota: " + m;
}

}  // namespace scenario
