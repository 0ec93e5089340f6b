// The outline: each section with its rows of note inside it: stations by
// name, tunnels and signs, signals and slowdowns by km.
#include "lsp/funzioni_editore.h"
#include "lsp/ricerca_righe.h"

namespace scenario {

namespace {

// Symbol kinds of the editor protocol.
constexpr int simbolo_sezione = 3, simbolo_stazione = 14, simbolo_galleria = 23,
              simbolo_cartello = 15, simbolo_segnale = 24, simbolo_rallentamento = 25;

// One outline entry before its ranges are known: the shown name, the detail beside it (empty for
// none) and the protocol symbol kind.
struct voce_simbolo {
  std::string nome;
  std::string dettaglio;
  int tipo = 0;
};

// Builds the entry from the row's first keyword type. Kinds not listed give none, so such rows
// only widen their section. The km text comes from the row's position through km_di with the open
// pair c; an unreadable position gets a fixed text instead. Example: a segnale row becomes
// "segnale " followed by its km.
std::optional<voce_simbolo> voce(const riga_letta& r, const coppia_aperta& c) {
  const std::optional<int64_t> p = posizione_riga(r);
  const std::string km = p ? km_di(c, *p) : std::string("posizione illeggibile");
  switch (r.tipi.front()) {
    case riga::stazione:
      // Only a station row with all 17 fields, the count of the stazione field table, takes its
      // last value as the name; a shorter row is called "stazione".
      return voce_simbolo{r.valori.size() == 17 ? r.valori.back().campo.testo : "stazione", km,
                          simbolo_stazione};
    case riga::montagna: {
      const std::optional<int64_t> f = r.numero(riga::montagna, 1);
      // The end km is appended only when the second field reads as a number.
      return voce_simbolo{"galleria " + km + (f ? " - " + km_di(c, *f) : ""), "", simbolo_galleria};
    }
    case riga::cartello:
      return voce_simbolo{r.valori.size() >= 2 ? r.valori[1].campo.testo : "cartello", km,
                          simbolo_cartello};
    case riga::indicatori:
      return voce_simbolo{"cartello indicatore " + km, "", simbolo_cartello};
    case riga::segnale:
      return voce_simbolo{"segnale " + km, "", simbolo_segnale};
    case riga::rallentamento: {
      const std::optional<int64_t> v = r.numero(riga::rallentamento, 1);
      return voce_simbolo{"rallentamento " + km, v ? std::to_string(*v) + " km/h" : "",
                          simbolo_rallentamento};
    }
    default:
      return std::nullopt;
  }
}

// Turns byte offsets into editor ranges in the agreed position encoding; the detail key is left
// out when the detail is empty.
json simbolo(const testo_documento& t, codifica_posizioni cod, const std::string& nome,
             const std::string& dettaglio, int tipo, size_t da, size_t a, size_t sel_da,
             size_t sel_a) {
  // The protocol wants a name that is not empty.
  json s{{"name", nome.empty() ? std::string("?") : nome},
         {"kind", tipo},
         {"range", intervallo(t, cod, da, a)},
         {"selectionRange", intervallo(t, cod, sel_da, sel_a)}};
  if (!dettaglio.empty()) s["detail"] = dettaglio;
  return s;
}

}  // namespace

// Returns the sections as top-level symbols, each with its rows as children; without a [generale]
// header the outline is empty. A section's range starts at its header and is pushed to the end of
// each row met in it, so it ends at its last row, or at the header when it has none.
json simboli_documento(const lato_coppia& lato, const coppia_aperta& c, codifica_posizioni cod) {
  const analisi_sorgente& a = lato.analisi;
  const testo_documento& t = lato.testo;
  json sezioni = json::array();
  // Section -1 is "[generale]" itself; each header opens the next.
  const auto apri = [&](const campo_letto& h) {
    sezioni.push_back(simbolo(t, cod, h.testo, "", simbolo_sezione, h.da, h.a, h.da, h.a));
    sezioni.back()["children"] = json::array();
  };
  if (!a.generale) return sezioni;
  apri(*a.generale);
  for (const campo_letto& h : a.intestazioni) apri(h);
  for (const riga_letta& r : a.righe) {
    const std::optional<voce_simbolo> v = voce(r, c);
    // r.sezione counts from -1 for [generale], so adding 1 indexes sezioni, which holds [generale]
    // first and then each header in order.
    json& sezione = sezioni[static_cast<size_t>(r.sezione + 1)];
    // Done before the skip, so rows without an entry still widen their section.
    sezione["range"]["end"] = intervallo(t, cod, r.fine(), r.fine())["end"];
    if (!v) continue;
    sezione["children"].push_back(simbolo(t, cod, v->nome, v->dettaglio, v->tipo, r.chiave.da,
                                          r.fine(), r.chiave.da, r.chiave.a));
  }
  return sezioni;
}

}  // namespace scenario
