/*
 * Lookups over the parsed rows of a pair's sources. campo_a maps a byte offset to a row and field,
 * and posizione_riga takes a row's position number. km_di turns a position into kilometric text
 * through the stretch rows of the line source. righe_in_cella gathers rows of both sources whose
 * position falls in one grid cell.
 */
#include "lsp/ricerca_righe.h"

#include <limits>
#include <utility>
#include <vector>

#include "compiler/misure_griglia.h"
#include "documents/progressiva.h"
#include "strumenti/disegni/oggetti.h"

namespace scenario {

std::optional<campo_trovato> campo_a(const analisi_sorgente& a, size_t offset) {
  for (const riga_letta& r : a.righe) {
    // The scan stops at the first row whose key starts after the offset, relying on rows in source
    // order.
    if (offset < r.chiave.da) break;
    if (offset > r.fine()) continue;
    // Both bounds are inclusive: with a key spanning 0..8, offset 8, a cursor just after it, still
    // finds the key.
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
  // The documents' reckoning, so the hover and the train card agree.
  std::vector<tratto_progressiva> tratti;
  const auto in_32 = [](int64_t x) {
    return x >= std::numeric_limits<int32_t>::min() && x <= std::numeric_limits<int32_t>::max();
  };
  if (c.linea) {
    for (const riga_letta& r : c.linea->analisi.righe) {
      for (const riga t : r.tipi) {
        if (t != riga::progressiva_uno && t != riga::progressiva_due && t != riga::progressiva_tre)
          continue;
        const auto i = r.numero(t, 0), v = r.numero(t, 1), f = r.numero(t, 2);
        // A row missing either of the first two numbers, or with one outside int32, adds no
        // stretch; the third number defaults to 0, and only 1 sets the stretch's flag.
        if (!i || !v || !in_32(*i) || !in_32(*v)) continue;
        if (*i == 0 && *v == 0 && f.value_or(0) == 0) continue;  // names no stretch
        tratti.push_back({static_cast<int32_t>(*i), static_cast<int32_t>(*v), f.value_or(0) == 1});
      }
    }
  }
  // A position outside int32 skips the stretches and prints its raw metres.
  if (!in_32(p)) return km_testo(static_cast<double>(p));
  const punto_progressiva k =
      progressiva_di(tratti_ordinati(std::move(tratti)), static_cast<int32_t>(p));
  return km_testo(static_cast<double>(k.metri));
}

std::vector<riga_in_cella> righe_in_cella(const coppia_aperta& c, int32_t cella,
                                          const riga_letta* esclusa) {
  std::vector<riga_in_cella> v;
  for (const lato_coppia* l : {c.linea ? &*c.linea : nullptr, c.treno ? &*c.treno : nullptr}) {
    if (l == nullptr) continue;
    for (const riga_letta& r : l->analisi.righe) {
      const std::optional<int64_t> p = posizione_riga(r);
      // A row is skipped when excluded, without a position, or with a position below 0 or above
      // INT32_MAX.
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
