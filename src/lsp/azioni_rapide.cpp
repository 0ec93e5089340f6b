// Quick fixes: a keyword or header misspelt becomes the nearest one, a
// position off the 50 m grid moves to the mark of the cell it is placed in,
// a source without "[fine]" gets it. Each fix names the editor's
// diagnostics on its line, so the editor offers it from them.
#include <limits>

#include "compiler/luogo_cella.h"
#include "compiler/misure_griglia.h"
#include "lsp/funzioni_editore.h"

namespace scenario {

namespace {

struct correzione_rapida {
  std::string titolo;
  size_t da = 0;
  size_t a = 0;
  std::string testo;
};

// The field's bytes without the spaces an unquoted field keeps before its comma.
size_t fine_senza_spazi(const std::string& t, const campo_letto& c) {
  size_t a = c.a;
  while (a > c.da && t[a - 1] == ' ') --a;
  return a;
}

std::vector<correzione_rapida> correzioni(const lato_coppia& lato, size_t da, size_t a) {
  const std::string& t = lato.testo.testo();
  const analisi_sorgente& an = lato.analisi;
  std::vector<correzione_rapida> v;
  const auto dentro = [&](const campo_letto& c) { return c.a >= da && c.da <= a; };
  for (const auto& [campo, sezione] : an.sconosciute) {
    if (!dentro(campo)) continue;
    const std::string vicina = piu_vicina(campo.testo, sezione);
    if (!vicina.empty())
      v.push_back({"sostituire con \"" + std::string(vicina) + "\"", campo.da,
                   fine_senza_spazi(t, campo), std::string(vicina)});
  }
  for (const campo_letto& h : an.intestazioni) {
    if (!dentro(h)) continue;
    const std::string_view vicina = intestazione_piu_vicina(h.testo, an.linea);
    if (!vicina.empty() && vicina != h.testo)
      v.push_back({"sostituire con \"" + std::string(vicina) + "\"", h.da, fine_senza_spazi(t, h),
                   std::string(vicina)});
  }
  for (const riga_letta& r : an.righe) {
    if (r.chiave.da > a) break;
    for (const valore_letto& x : r.valori) {
      const std::optional<int64_t> n = x.campo.numero;
      if (!dentro(x.campo) || !e_posizione(*x.descrizione) || !n || *n % metri_cella == 0 ||
          *n < 0 || *n > std::numeric_limits<int32_t>::max() - metri_cella)
        continue;
      // Where the compile puts it, by its row's rule (compiler/luogo_cella.h).
      const int64_t segno = metri_per(uso_di(x.tipo), *n);
      v.push_back({"spostare a " + std::to_string(segno) + " m (il segno dei 50 m)", x.campo.da,
                   x.campo.a, std::to_string(segno)});
    }
  }
  if (an.generale && !an.fine_presente) {
    const bool a_capo = !t.empty() && (t.back() == '\n' || t.back() == '\r');
    const std::string fine_riga = t.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    v.push_back({"aggiungere [fine] in fondo al file", t.size(), t.size(),
                 (a_capo ? "" : fine_riga) + "[fine]" + fine_riga});
  }
  return v;
}

}  // namespace

json azioni_rapide(const lato_coppia& lato, codifica_posizioni cod, posizione_lsp da,
                   posizione_lsp a, const json& diagnostiche) {
  json r = json::array();
  for (const correzione_rapida& c :
       correzioni(lato, lato.testo.offset(da, cod), lato.testo.offset(a, cod))) {
    const json ambito = intervallo(lato.testo, cod, c.da, c.a);
    json collegate = json::array();
    const size_t riga = ambito["start"]["line"].get<size_t>();
    for (const json& d : diagnostiche) {
      if (!d.is_object()) continue;
      const json l = d.value(json::json_pointer("/range/start/line"), json());
      if (l.is_number_unsigned() && l.get<size_t>() == riga) collegate.push_back(d);
    }
    json azione{{"title", c.titolo},
                {"kind", "quickfix"},
                {"isPreferred", true},
                {"edit", {{"changes", {{lato.uri, {{{"range", ambito}, {"newText", c.testo}}}}}}}}};
    if (!collegate.empty()) azione["diagnostics"] = std::move(collegate);
    r.push_back(std::move(azione));
  }
  return r;
}

}  // namespace scenario
