/*
 * Writes the three built-in sources onto a disk as a starting point for an author. Unless
 * replacement is asked for, it first reports every one already present and stops with
 * file_esistenti. Otherwise the texts are generated into an in-memory disk and passed to
 * sostituisci_insieme as a single set, and a disk failure yields guasto_disco.
 */
#include "strumenti/esporta.h"

#include "sources/dati_documenti.h"
#include "sources/dati_linea.h"
#include "sources/dati_treno.h"
#include "sources/nome_stampabile.h"
#include "sources/nomi_file.h"

namespace scenario {

std::vector<std::string> sorgenti_predefinite() {
  const nomi_file nomi = nomi_file::predefiniti();
  return {nomi.sorgente_linea(), nomi.sorgente_treno(), nomi.sorgente_documenti()};
}

esito_strumento esporta(disco& d, bool sostituisci_esistenti, const std::string& prefisso,
                        std::ostream& err) {
  // Every existing source is reported before returning, not only the first one found.
  if (!sostituisci_esistenti) {
    bool esistenti = false;
    for (const std::string& nome : sorgenti_predefinite()) {
      if (!d.esiste(nome)) continue;
      err << "compila_scenario: " << nome_stampabile(prefisso + nome)
          << " esiste gia' (--force per sostituirlo)\n";
      esistenti = true;
    }
    if (esistenti) return esito_strumento::file_esistenti;
  }
  // The texts are made first and replace the older ones as one set: an
  // author's line source is never replaced when another source fails.
  const nomi_file nomi = nomi_file::predefiniti();
  disco_memoria testi;
  dati_linea(testi, nomi.nome_linea);
  dati_treno(testi, nomi.nome_linea, nomi.nome_treno);
  dati_documenti(testi, nomi.nome_linea, nomi.nome_treno);
  std::vector<file_nuovo> insieme;
  for (const std::string& nome : sorgenti_predefinite()) {
    const std::string& t = testi.file[nome];
    // Each writer refers to a string inside testi, which must outlive the sostituisci_insieme
    // call.
    insieme.push_back({nome, [&t](const scrivi_pezzo& scrivi) { return scrivi(t); }});
  }
  const esito_io e = d.sostituisci_insieme(insieme);
  if (e.ok) return esito_strumento::fatto;
  err << riga_guasto(e) << "\n";
  return esito_strumento::guasto_disco;
}

}  // namespace scenario
