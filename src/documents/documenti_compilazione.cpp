/*
 * Reads the optional document source into d and turns its warnings into compile warnings at the
 * source's file name. After a compile with no error and a grid, it adds the warnings of
 * posizioni_senza_luogo. Then it writes the three documents through the output disk, stopping at
 * the first failure.
 */
#include "documents/documenti_compilazione.h"

#include "documents/documenti.h"
#include "sources/nomi_file.h"

namespace scenario {

esito_io leggi_sorgente_documenti(stato& s, disco& sorgenti, sorgente_documenti& d) {
  const nomi_file nomi{s.nome_linea, s.nome_treno};
  const std::string nome = nomi.sorgente_documenti();
  // d is reset before the existence check, so a missing source leaves it empty and the call still
  // succeeds.
  d = {};
  if (!sorgenti.esiste(nome)) return esito_io::riuscito();
  std::string testo;
  if (esito_io e = sorgenti.leggi(nome, testo); !e.ok) return e;
  d = leggi_documenti(testo, nome);
  // The parser's warnings are moved out and d.avvisi is cleared, so d holds none once they are
  // merged.
  std::vector<avviso_documenti> avvisi = std::move(d.avvisi);
  d.avvisi.clear();
  if (s.codice_errore == 0 && s.griglia_creata()) {
    for (avviso_documenti& a : posizioni_senza_luogo(fatti_di(s), d))
      avvisi.push_back(std::move(a));
  }
  for (avviso_documenti& a : avvisi) {
    avviso w;
    w.luogo = {nome, a.riga, a.colonna};
    w.testo = std::move(a.testo);
    s.diagnostica.avvisi.push_back(std::move(w));
  }
  return esito_io::riuscito();
}

esito_io scrivi_documenti(const stato& s, const sorgente_documenti& d, disco& uscita) {
  const nomi_file nomi{s.nome_linea, s.nome_treno};
  const documenti_testo t = documenti_di(s, d);
  for (const auto& [nome, testo] :
       {std::pair{nomi.scheda_treno(), &t.scheda},
        std::pair{nomi.rallentamenti(), &t.rallentamenti}, std::pair{nomi.note(), &t.note}}) {
    if (esito_io e = uscita.sostituisci(nome, *testo); !e.ok) return e;
  }
  return esito_io::riuscito();
}

}  // namespace scenario
