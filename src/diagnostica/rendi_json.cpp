/*
 * Turns the engine's kept diagnostics into JSON objects. `intervallo_lsp` converts a 1-based place
 * into a 0-based range clamped to the quoted line, and `diagnostico_lsp` builds one diagnostic
 * with its notes and fixes, all on that range form. `json_diagnostici` wraps every kept diagnostic
 * together with the engine's totals, and every text taken from a source or a file name passes
 * through `stampabile`.
 */
#include "diagnostica/rendi_json.h"

#include <algorithm>

#include "diagnostica/messaggio.h"
#include "diagnostica/testo.h"

namespace scenario {

namespace {

using json = nlohmann::ordered_json;

json posizione(int riga, size_t carattere) {
  return json{{"line", riga}, {"character", carattere}};
}

}  // namespace

const char* nome_gravita(gravita g) {
  switch (g) {
    case gravita::errore:
      return "error";
    case gravita::avviso:
      return "warning";
    case gravita::nota:
      break;
  }
  return "note";
}

json intervallo_lsp(const intervallo_sorgente& l, const sorgenti_citate& sorgenti) {
  // Line 0 (the whole file) is the file's start.
  if (l.riga < 1) return json{{"start", posizione(0, 0)}, {"end", posizione(0, 0)}};
  const int riga = l.riga - 1;
  // Column 0 is taken as the line's start, and an end not past the start gives a one-byte range:
  // column 5 with no end becomes characters 4 to 5.
  size_t inizio = l.colonna > 0 ? static_cast<size_t>(l.colonna) - 1 : 0;
  size_t fine = l.colonna_fine > l.colonna ? static_cast<size_t>(l.colonna_fine) - 1 : inizio + 1;
  // The range is cut only when the text is known: on a 3-byte line, columns 10 to 12 give 9 and
  // 11, clamped to 3 and 3.
  if (const indice_righe* i = sorgenti.di(l.file)) {
    const size_t n = i->linea(l.riga).size();
    inizio = std::min(inizio, n);
    fine = std::clamp(fine, inizio, n);
  }
  return json{{"start", posizione(riga, inizio)}, {"end", posizione(riga, fine)}};
}

json diagnostico_lsp(const diagnostico_livellato& x, const sorgenti_citate& sorgenti,
                     const std::string& prefisso) {
  const diagnostico& d = x.d;
  // An empty file name stays empty rather than becoming the bare prefix.
  const auto file = [&prefisso](const intervallo_sorgente& l) {
    return l.file.empty() ? std::string() : stampabile(prefisso + l.file);
  };
  json r{{"range", intervallo_lsp(d.luogo, sorgenti)},
         {"severity", nome_gravita(x.livello)},
         {"code", stampabile(d.id)},
         {"source", "compila_scenario"},
         {"message", stampabile(testo_messaggio(d))},
         {"file", file(d.luogo)}};
  // `errorNumber` appears only for a register error, while `notes` and `fixes` are always present,
  // as empty arrays when there are none.
  if (d.codice_errore != 0) r["errorNumber"] = d.codice_errore;
  json note = json::array();
  for (const nota_diagnostico& n : d.note) {
    note.push_back(json{{"range", intervallo_lsp(n.luogo, sorgenti)},
                        {"file", file(n.luogo)},
                        {"message", stampabile(n.testo)}});
  }
  r["notes"] = std::move(note);
  json correzioni = json::array();
  for (const correzione& c : d.correzioni) {
    correzioni.push_back(json{{"range", intervallo_lsp(c.luogo, sorgenti)},
                              {"file", file(c.luogo)},
                              {"newText", stampabile(c.testo_nuovo)}});
  }
  r["fixes"] = std::move(correzioni);
  return r;
}

std::string json_diagnostici(const motore_diagnostica& m, const sorgenti_citate& sorgenti,
                             const std::string& prefisso) {
  json v = json::array();
  for (const diagnostico_livellato& x : m.tenuti())
    v.push_back(diagnostico_lsp(x, sorgenti, prefisso));
  const json r{{"diagnostics", std::move(v)},
               {"errors", m.errori()},
               {"warnings", m.avvisi()},
               {"omitted", m.non_mostrati()}};
  // `ordered_json` keeps the keys in insertion order; the output is indented by two spaces and
  // ends with a newline.
  return r.dump(2) + "\n";
}

}  // namespace scenario
