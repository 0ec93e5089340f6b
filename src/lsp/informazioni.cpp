// Hover: on a keyword, what the row is and its fields in order; on a value,
// its field (name, unit, width, range), what the compiled files will hold,
// and for a position its km, its cell and what else stands on that cell.
#include <cstdint>
#include <limits>

#include "compiler/luogo_cella.h"
#include "compiler/misure_griglia.h"
#include "lsp/funzioni_editore.h"
#include "lsp/ricerca_righe.h"

namespace scenario {

namespace {

// Joins the short names of the row's fields with ", " in the parser's order, for example "a, b,
// c"; the text is empty when the row has no fields.
std::string elenco_campi(const descrizione_riga& d) {
  std::string t;
  for (size_t i = 0; i < d.campi.size(); ++i) {
    t += (i == 0 ? "" : ", ") + std::string(d.campi[i].breve);
  }
  return t;
}

// One keyword can stand for several row kinds in `r.tipi`. Each kind gets its own paragraph with
// the bold keyword, its description and its field list, and a blank line separates the paragraphs.
std::string su_chiave(const riga_letta& r) {
  std::string t;
  for (const riga k : r.tipi) {
    const descrizione_riga d = descrizione_di(k);
    if (!t.empty()) t += "\n\n";
    t += "**" + std::string(tipo_di(k).scritta) + "**: " + std::string(d.cosa) +
         "\n\ncampi: " + elenco_campi(d);
  }
  return t;
}

std::string intervallo_testo(const campo_riga& c) {
  if (c.come == memorizzazione::testo) return "al piu' 65535 byte, senza virgole";
  // A numeric field whose bounds span the whole int32 range shows no range, so only narrower
  // limits appear in the hover.
  if (c.minimo == INT32_MIN && c.massimo == INT32_MAX) return "";
  return std::to_string(c.minimo) + ".." + std::to_string(c.massimo);
}

std::string su_valore(const valore_letto& v, const riga_letta& r, const coppia_aperta& c) {
  const campo_riga& d = *v.descrizione;
  std::string t = "**" + std::string(d.breve) + "** (" + std::string(tipo_di(v.tipo).scritta) +
                  ", campo " + std::to_string(v.indice + 1) + "): " + std::string(d.nome) + "\n\n";
  if (!d.unita.empty()) t += "unita': " + std::string(d.unita) + " · ";
  const bool testo = d.come == memorizzazione::testo;
  t += testo ? "testo" : "larghezza: " + std::to_string(d.bit_memoria) + " bit";
  if (const std::string i = intervallo_testo(d); !i.empty()) t += " · intervallo: " + i;
  if (testo) return t;
  // A value that is not a whole number gets no stored form, km or cell, only the note that it is
  // read as 0.
  if (!v.campo.numero) return t + "\n\nnon e' un numero intero: letto come 0";
  const int64_t n = *v.campo.numero;
  t += "\n\nvalore: " + std::to_string(n);
  if (const std::string m = valore_memorizzato(d, n); !m.empty()) t += "\n\nmemorizzato: " + m;
  // Only a position field between 0 and INT32_MAX goes on to km and cell, because `cella_di` takes
  // an int32_t.
  if (!e_posizione(d) || n < 0 || n > std::numeric_limits<int32_t>::max()) return t;
  const int32_t cella = cella_di(static_cast<int32_t>(n));
  t += "\n\n" + km_di(c, n) + " · " + dove_cade(uso_di(v.tipo), n);
  // The rows sharing its cell are objects' (placed rows): a profile's cell
  // is read another way.
  if (uso_di(v.tipo) != uso_cella::oggetto) return t;
  // Passing `&r` leaves the hovered row itself out of the list.
  const std::vector<riga_in_cella> altre = righe_in_cella(c, cella, &r);
  if (altre.empty()) return t;
  t += "\n\nnella stessa cella:";
  for (const riga_in_cella& a : altre) {
    // Only the line is needed, so any encoding serves; adding one makes the 0-based line the
    // 1-based number the editor shows.
    const size_t riga = a.lato->testo.posizione(a.riga->chiave.da, codifica_posizioni::utf8).riga;
    t += "\n- " + nome_riga(*a.riga) + " (" + a.lato->nome_file + ":" + std::to_string(riga + 1) +
         ")";
  }
  return t;
}

}  // namespace

json intervallo(const testo_documento& t, codifica_posizioni cod, size_t da, size_t a) {
  // Converts both byte offsets into the editor's line and character in the negotiated encoding.
  const posizione_lsp i = t.posizione(da, cod);
  const posizione_lsp f = t.posizione(a, cod);
  return {{"start", {{"line", i.riga}, {"character", i.carattere}}},
          {"end", {{"line", f.riga}, {"character", f.carattere}}}};
}

json informazioni(const lato_coppia& lato, const coppia_aperta& c, codifica_posizioni cod,
                  posizione_lsp p) {
  const std::optional<campo_trovato> f = campo_a(lato.analisi, lato.testo.offset(p, cod));
  // A position outside every row's keyword and values gives a null result, so no hover is shown.
  if (!f) return nullptr;
  // The range is the hovered value's own field, or the keyword, so the editor highlights exactly
  // what the text describes.
  const campo_letto& campo = f->valore ? f->valore->campo : f->riga->chiave;
  const std::string testo = f->valore ? su_valore(*f->valore, *f->riga, c) : su_chiave(*f->riga);
  return {{"contents", {{"kind", "markdown"}, {"value", testo}}},
          {"range", intervallo(lato.testo, cod, campo.da, campo.a)}};
}

}  // namespace scenario
