// Go to definition. From a row whose object's cell is taken (the error sits
// at that row) to the row holding the cell: the compile's record of who placed
// each cell first, then any other row of the pair on that cell. From a sign
// to the terrain span it announces: the span holding its position, else the
// first beginning after it.
#include <limits>

#include "compiler/misure_griglia.h"
#include "lsp/funzioni_editore.h"
#include "lsp/ricerca_righe.h"

namespace scenario {

namespace {

json luogo_riga(const lato_coppia& l, const riga_letta& r, codifica_posizioni cod) {
  return {{"uri", l.uri}, {"range", intervallo(l.testo, cod, r.chiave.da, r.chiave.a)}};
}

json galleria_del_cartello(const lato_coppia& lato, int64_t p, codifica_posizioni cod) {
  const riga_letta* dopo = nullptr;
  for (const riga_letta& r : lato.analisi.righe) {
    if (r.tipi.front() != riga::montagna) continue;
    const auto i = r.numero(riga::montagna, 0), f = r.numero(riga::montagna, 1);
    if (!i || !f) continue;
    if (*i <= p && p <= *f) return luogo_riga(lato, r, cod);
    if (*i > p && (dopo == nullptr || *i < *dopo->numero(riga::montagna, 0))) dopo = &r;
  }
  return dopo ? luogo_riga(lato, *dopo, cod) : json();
}

}  // namespace

json definizione(const lato_coppia& lato, const coppia_aperta& c, codifica_posizioni cod,
                 posizione_lsp p) {
  const std::optional<campo_trovato> f = campo_a(lato.analisi, lato.testo.offset(p, cod));
  if (!f) return nullptr;
  const riga_letta& r = *f->riga;
  const std::optional<int64_t> pos = posizione_riga(r);
  if (!pos || *pos < 0 || *pos > std::numeric_limits<int32_t>::max()) return nullptr;
  if (r.tipi.front() == riga::cartello) return galleria_del_cartello(lato, *pos, cod);
  const int32_t cella = cella_di(static_cast<int32_t>(*pos));
  json luoghi = json::array();
  if (auto it = c.posati.find(cella); it != c.posati.end()) {
    const lato_coppia* l = c.lato_file(it->second.file);
    if (l != nullptr && it->second.riga > 0) {
      const size_t da = l->testo.offset(
          l->testo.da_riga_colonna(it->second.riga, it->second.colonna, codifica_posizioni::utf8),
          codifica_posizioni::utf8);
      const std::optional<campo_trovato> chi = campo_a(l->analisi, da);
      if (chi && chi->riga != &r) luoghi.push_back(luogo_riga(*l, *chi->riga, cod));
    }
  }
  if (luoghi.empty()) {
    for (const riga_in_cella& a : righe_in_cella(c, cella, &r))
      luoghi.push_back(luogo_riga(*a.lato, *a.riga, cod));
  }
  if (luoghi.empty()) return nullptr;
  return luoghi.size() == 1 ? luoghi[0] : luoghi;
}

}  // namespace scenario
