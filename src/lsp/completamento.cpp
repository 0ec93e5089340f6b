// Completion: where a keyword field is being typed (nothing but spaces and
// letters before the cursor on its line), the row kinds of that section and
// its headers, each row with a snippet of its fields.
#include "lsp/funzioni_editore.h"
#include "lsp/ricerca_righe.h"

namespace scenario {

namespace {

std::string frammento(const tipo_riga& t) {
  std::string s(t.scritta);
  const descrizione_riga d = descrizione_di(t.quale);
  for (size_t i = 0; i < d.campi.size(); ++i) {
    s += ", ${" + std::to_string(i + 1) + ":" + std::string(d.campi[i].breve) + "}";
  }
  return s;
}

}  // namespace

json completamento(const lato_coppia& lato, codifica_posizioni cod, posizione_lsp p,
                   bool frammenti) {
  const std::string& t = lato.testo.testo();
  const size_t cursore = lato.testo.offset(p, cod);
  const size_t inizio_riga = lato.testo.offset({p.riga, 0}, cod);
  size_t parola = inizio_riga;
  while (parola < cursore && t[parola] == ' ') ++parola;
  // Past a comma the cursor is in a value: nothing to complete.
  if (t.substr(parola, cursore - parola).find(',') != std::string::npos) return json::array();
  const json sostituito = intervallo(lato.testo, cod, parola, cursore);
  const sezione_sorgente s = sezione_a(lato.analisi, cursore);
  json r = json::array();
  for (const tipo_riga& k : tipi_riga) {
    if (k.sezione != s) continue;
    const descrizione_riga d = descrizione_di(k.quale);
    std::string documento = std::string(d.cosa) + "\n\n";
    for (const campo_riga& c : d.campi) {
      documento += "- " + std::string(c.breve) + ": " + std::string(c.nome) + "\n";
    }
    const std::string testo = frammenti ? frammento(k) : std::string(k.scritta) + ", ";
    r.push_back({{"label", std::string(k.scritta)},
                 {"kind", 14},
                 {"detail", std::string(d.cosa)},
                 {"documentation", {{"kind", "markdown"}, {"value", documento}}},
                 {"insertTextFormat", frammenti ? 2 : 1},
                 {"textEdit", {{"range", sostituito}, {"newText", testo}}}});
  }
  const auto intestazioni = [&](const auto& lista) {
    for (const std::string_view h : lista) {
      r.push_back({{"label", std::string(h)},
                   {"kind", 9},
                   {"detail", "intestazione di sezione"},
                   {"insertTextFormat", 1},
                   {"textEdit", {{"range", sostituito}, {"newText", std::string(h)}}}});
    }
  };
  if (lato.analisi.linea) {
    intestazioni(intestazioni_linea);
  } else {
    intestazioni(intestazioni_treno);
  }
  return r;
}

}  // namespace scenario
