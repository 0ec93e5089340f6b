/*
 * Compiles one pair entirely in memory. Both texts are written into a disco_memoria under the
 * names `nomi_file` gives them, and `memorizza_percorso` runs once over them. The compiler's
 * diagnostics then pass through a `motore_diagnostica`. Each diagnostic it keeps becomes an editor
 * diagnostic carrying its location, id, error number and notes, and the record of which row placed
 * each cell is copied out beside them.
 */
#include "lsp/diagnosi_coppia.h"

#include "compiler/memorizza_percorso.h"
#include "diagnostica/messaggio.h"
#include "diagnostica/motore.h"
#include "sources/disco.h"
#include "sources/nomi_file.h"
#include "strumenti/diagnosi.h"

namespace scenario {

namespace {

luogo_sorgente luogo_di(const intervallo_sorgente& l) { return {l.file, l.riga, l.colonna}; }

}  // namespace

esito_coppia compila_coppia(const std::string& nome_linea, const std::string& nome_treno,
                            const std::string& testo_linea,
                            const std::optional<std::string>& testo_treno) {
  const nomi_file nomi{nome_linea, nome_treno};
  disco_memoria d;
  d.file[nomi.sorgente_linea()] = testo_linea;
  // Without a train-run text, a source holding only the "[generale]" and "[fine]" headers is
  // compiled with the line source.
  d.file[nomi.sorgente_treno()] =
      testo_treno ? *testo_treno : std::string("[generale]\r\n[fine]\r\n");
  stato s{};
  s.trattieni_tracciato = false;
  s.nome_linea = nome_linea;
  s.nome_treno = nome_treno;
  const esito_compilazione e = memorizza_percorso(s, d, 1);
  // A fatal error's code takes precedence over the one left in the state.
  const int32_t codice = e.errore_fatale != 0 ? e.errore_fatale : s.codice_errore;

  esito_coppia r;
  r.posati = s.diagnostica.posati;
  // The engine at its default levels, as a plain compile reports; an editor
  // shows at most a thousand of them.
  motore_diagnostica motore({{}, 1000});
  for (diagnostico& d : diagnostici_compilazione(s, codice)) motore.registra(std::move(d));
  for (const diagnostico_livellato& x : motore.tenuti()) {
    // Findings in the train-run source that was not given are dropped, since the editor has no
    // such document to show them on.
    if (!testo_treno && x.d.luogo.file == nomi.sorgente_treno()) continue;
    diagnostica_editore e;
    e.luogo = luogo_di(x.d.luogo);
    e.id = std::string(x.d.id);
    if (x.livello == gravita::errore) {
      // Only a nonzero error number is attached; anything below the error level becomes a warning
      // with the plain message text.
      if (x.d.codice_errore != 0) e.codice = x.d.codice_errore;
      e.messaggio = testo_livellato(x.d, x.livello);
    } else {
      e.gravita = gravita_diagnostica::avviso;
      e.messaggio = testo_messaggio(x.d);
    }
    for (const nota_diagnostico& n : x.d.note) e.note.push_back({luogo_di(n.luogo), n.testo});
    r.diagnostiche.push_back(std::move(e));
  }
  return r;
}

}  // namespace scenario
