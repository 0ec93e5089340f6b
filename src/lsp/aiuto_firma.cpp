// Signature help: the row the cursor is typing, as "keyword, field, field,
// ...", with the field the cursor stands in (or the next one to type) active.
#include "lsp/funzioni_editore.h"

namespace scenario {

namespace {

// The row being typed at `cursore`: the last one begun before it, unless a
// line end lies between its last field and the cursor.
const riga_letta* riga_in_corso(const lato_coppia& lato, size_t cursore) {
  const riga_letta* trovata = nullptr;
  for (const riga_letta& r : lato.analisi.righe) {
    if (r.chiave.da > cursore) break;
    trovata = &r;
  }
  if (trovata == nullptr || cursore <= trovata->fine()) return trovata;
  const std::string& t = lato.testo.testo();
  const size_t da = trovata->fine();
  return t.find_first_of("\r\n", da) < cursore ? nullptr : trovata;
}

}  // namespace

json aiuto_firma(const lato_coppia& lato, codifica_posizioni cod, posizione_lsp p) {
  const size_t cursore = lato.testo.offset(p, cod);
  const riga_letta* r = riga_in_corso(lato, cursore);
  if (r == nullptr || cursore <= r->chiave.a) return nullptr;
  const riga tipo = r->tipi.front();
  const descrizione_riga d = descrizione_di(tipo);
  std::string etichetta(tipo_di(tipo).scritta);
  json parametri = json::array();
  for (const campo_riga& c : d.campi) {
    etichetta += ", ";
    const size_t da = etichetta.size();
    etichetta += c.breve;
    std::string doc(c.nome);
    if (!c.unita.empty()) doc += " (" + std::string(c.unita) + ")";
    parametri.push_back({{"label", {da, etichetta.size()}}, {"documentation", doc}});
  }
  size_t attivo = 0;
  for (const valore_letto& v : r->valori) {
    if (v.tipo != tipo) break;
    if (cursore <= v.campo.a) break;
    ++attivo;
  }
  if (attivo >= d.campi.size()) attivo = d.campi.size() - 1;
  return {{"signatures",
           {{{"label", etichetta},
             {"documentation", std::string(d.cosa)},
             {"parameters", parametri},
             {"activeParameter", attivo}}}},
          {"activeSignature", 0},
          {"activeParameter", attivo}};
}

}  // namespace scenario
