// Inlay hints: each value of a row labelled with its field's short name, so
// a row of bare numbers reads like the reference beside it.
#include "lsp/funzioni_editore.h"

namespace scenario {

json etichette_campi(const lato_coppia& lato, codifica_posizioni cod, posizione_lsp da,
                     posizione_lsp a) {
  const size_t inizio = lato.testo.offset(da, cod);
  const size_t fine = lato.testo.offset(a, cod);
  json r = json::array();
  for (const riga_letta& riga : lato.analisi.righe) {
    if (riga.fine() < inizio) continue;
    if (riga.chiave.da > fine) break;
    for (const valore_letto& v : riga.valori) {
      if (v.campo.da < inizio || v.campo.da > fine) continue;
      const posizione_lsp p = lato.testo.posizione(v.campo.da, cod);
      r.push_back({{"position", {{"line", p.riga}, {"character", p.carattere}}},
                   {"label", std::string(v.descrizione->breve) + ":"},
                   {"kind", 2},
                   {"paddingRight", true}});
    }
  }
  return r;
}

}  // namespace scenario
