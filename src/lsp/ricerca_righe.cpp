#include "lsp/ricerca_righe.h"

#include <limits>

#include "compiler/misure_griglia.h"
#include "strumenti/disegni/oggetti.h"

namespace scenario {

std::optional<campo_trovato> campo_a(const analisi_sorgente& a, size_t offset) {
  for (const riga_letta& r : a.righe) {
    if (offset < r.chiave.da) break;
    if (offset > r.fine()) continue;
    if (offset <= r.chiave.a) return campo_trovato{&r, nullptr};
    for (const valore_letto& v : r.valori) {
      if (offset >= v.campo.da && offset <= v.campo.a) return campo_trovato{&r, &v};
    }
  }
  return std::nullopt;
}

std::optional<int64_t> posizione_riga(const riga_letta& r) {
  for (const valore_letto& v : r.valori) {
    if (e_posizione(*v.descrizione)) return v.campo.numero;
  }
  return std::nullopt;
}

std::string km_di(const coppia_aperta& c, int64_t p) {
  std::optional<int64_t> inizio, riferimento;
  bool discendente = false;
  if (c.linea) {
    for (const riga_letta& r : c.linea->analisi.righe) {
      for (const riga t : r.tipi) {
        if (t != riga::progressiva_uno && t != riga::progressiva_due && t != riga::progressiva_tre)
          continue;
        const auto i = r.numero(t, 0), v = r.numero(t, 1), f = r.numero(t, 2);
        if (!i || !v || *i > p || (inizio && *i < *inizio)) continue;
        inizio = i;
        riferimento = v;
        discendente = f.value_or(0) == 1;
      }
    }
  }
  if (!inizio) return km_testo(static_cast<double>(p));
  const int64_t m = discendente ? *riferimento - (p - *inizio) : *riferimento + (p - *inizio);
  return km_testo(static_cast<double>(m));
}

std::vector<riga_in_cella> righe_in_cella(const coppia_aperta& c, int32_t cella,
                                          const riga_letta* esclusa) {
  std::vector<riga_in_cella> v;
  for (const lato_coppia* l : {c.linea ? &*c.linea : nullptr, c.treno ? &*c.treno : nullptr}) {
    if (l == nullptr) continue;
    for (const riga_letta& r : l->analisi.righe) {
      const std::optional<int64_t> p = posizione_riga(r);
      if (&r == esclusa || !p || *p < 0 || *p > std::numeric_limits<int32_t>::max()) continue;
      // Profile rows (gradients, limits, adhesion) hold no cell of their own.
      const riga t = r.tipi.front();
      if (t == riga::pendenza || t == riga::velocita || t == riga::aderenza || t == riga::curva ||
          t == riga::montagna || t == riga::ripetizione || t == riga::progressiva_uno ||
          t == riga::progressiva_due || t == riga::progressiva_tre)
        continue;
      if (cella_di(static_cast<int32_t>(*p)) == cella) v.push_back({l, &r});
    }
  }
  return v;
}

std::string nome_riga(const riga_letta& r) { return r.chiave.testo; }

}  // namespace scenario
