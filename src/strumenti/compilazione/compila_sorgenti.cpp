#include "strumenti/compilazione/compila_sorgenti.h"

#include <new>
#include <optional>
#include <sstream>
#include <vector>

#include "compiler/memorizza_percorso.h"
#include "compiler/stato.h"
#include "diagnostica/rendi_json.h"
#include "diagnostica/rendi_sarif.h"
#include "diagnostica/rendi_testo.h"
#include "documents/documenti_compilazione.h"
#include "sources/nome_stampabile.h"
#include "sources/nomi_file.h"
#include "strumenti/diagnosi.h"
#include "strumenti/disegni/disegna.h"
#include "strumenti/disegni/vista.h"

namespace scenario {

namespace {

esito_strumento guasto(const esito_io& e, std::ostream& err) {
  err << riga_guasto(e) << "\n";
  return esito_strumento::guasto_disco;
}

// A file of the output made from text held in memory.
file_nuovo da_testo(const std::string& nome, const std::string& testo) {
  return {nome, [&testo](const scrivi_pezzo& scrivi) { return scrivi(testo); }};
}

}  // namespace

esito_strumento compila_sorgenti(disco& sorgenti, disco& uscita, const std::string& nome_linea,
                                 const std::string& nome_treno,
                                 const std::string& prefisso_sorgenti, std::ostream& err,
                                 const resa_diagnostica& resa, prodotti_compilazione prodotti) {
  // The drawings and the page are made from the compiled files: then these
  // are compiled in memory, and put on the output disk from there.
  const bool in_memoria = prodotti.vista || prodotti.disegni;
  disco_memoria compilati;
  disco_raccolta raccolta(sorgenti, in_memoria ? compilati : uscita);
  // A source missing, unreadable or empty is named as such, with the
  // system's reason, before the compile could blame a row for it.
  const nomi_file nomi{nome_linea, nome_treno};
  for (const std::string& nome : {nomi.sorgente_linea(), nomi.sorgente_treno()}) {
    std::string testo;
    if (esito_io e = raccolta.leggi(nome, testo); !e.ok) return guasto(e, err);
    if (testo.empty())
      return guasto(esito_io::fallito(prefisso_sorgenti + nome, "file vuoto"), err);
  }
  stato s{};
  s.trattieni_tracciato = false;
  s.nome_linea = nome_linea;
  s.nome_treno = nome_treno;
  s.diagnostica.limite_per_id = resa.impostazioni.limite;
  const esito_compilazione esito = memorizza_percorso(s, raccolta, 1);
  if (!esito.io.ok) return guasto(esito.io, err);
  // The author hears that memory ran out, not that a row is wrong; nothing
  // is written, as after any failed compile.
  if (s.diagnostica.memoria_esaurita) throw std::bad_alloc();

  const int32_t codice = esito.errore_fatale != 0 ? esito.errore_fatale : s.codice_errore;
  // The document source's warnings join the compile's before they count.
  sorgente_documenti documenti;
  if (esito_io e = leggi_sorgente_documenti(s, raccolta, documenti); !e.ok) return guasto(e, err);
  // The engine keeps what will be shown; every renderer reads it once.
  motore_diagnostica motore(resa.impostazioni);
  for (diagnostico& d : diagnostici_compilazione(s, codice)) motore.registra(std::move(d));
  for (const auto& [id, n] : s.diagnostica.non_tenuti) motore.conta_non_tenuti(id, n);
  const sorgenti_citate citate(raccolta.letti());
  // The text lines are made once, for the terminal and the page alike.
  std::vector<messaggio_reso> resi;
  if (resa.formato == formato_diagnostica::testo || prodotti.vista)
    resi = messaggi_resi(motore.tenuti(), citate, prefisso_sorgenti);
  const bool pulita = codice == 0 && !motore.con_errori();
  std::ostream& documento = resa.documento != nullptr ? *resa.documento : err;
  switch (resa.formato) {
    case formato_diagnostica::testo:
      err << testo_resi(resi, motore.non_mostrati());
      break;
    case formato_diagnostica::json:
      documento << json_diagnostici(motore, citate, prefisso_sorgenti);
      break;
    case formato_diagnostica::sarif:
      documento << sarif_diagnostici(motore, citate, prefisso_sorgenti, resa.versione);
      break;
  }
  if (!pulita) {
    if (codice == 0 && motore.avvisi_promossi() > 0)
      err << "compila_scenario: avvisi trattati come errori\n";
    err << "compila_scenario: nessun file compilato scritto\n";
  }
  // The driver's documents join the compiled files' set.
  if (pulita) {
    if (esito_io e = scrivi_documenti(s, documenti, raccolta); !e.ok) return guasto(e, err);
  }
  if (!in_memoria) {
    if (!pulita) return esito_strumento::errore_compilazione;
    if (esito_io e = raccolta.scrivi_su_uscita(); !e.ok) return guasto(e, err);
    return esito_strumento::fatto;
  }

  // Whatever compiled, in memory (nothing when the compile stopped short of
  // the compiled files): what the page shows, and what the drawings draw.
  if (esito_io e = raccolta.scrivi_su_uscita(); !e.ok) return guasto(e, err);
  std::optional<scenario_compilato> sc;
  if (compilati.esiste(nomi.linea_compilata()) && compilati.esiste(nomi.treno_compilato()) &&
      compilati.esiste(nomi.griglia_compilata())) {
    sc.emplace();
    std::ostringstream scarto;  // the compiler's own images always decode
    if (carica_compilati(compilati, nomi, prefisso_sorgenti, *sc, scarto)) sc.reset();
  }
  std::vector<file_nuovo> file;
  std::optional<disegni_scenario> disegni;
  if (pulita) {
    for (const auto& [nome, testo] : compilati.file) file.push_back(da_testo(nome, testo));
    if (prodotti.disegni && sc) {
      disegni = disegni_di(*sc, elementi_di(*sc), nomi);
      file.push_back(da_testo(nomi.pianta(), disegni->pianta));
      file.push_back(da_testo(nomi.profilo(), disegni->profilo));
    }
  }
  std::string pagina;
  if (prodotti.vista) {
    compilazione_vista c;
    c.messaggi = std::move(resi);
    c.errori = motore.errori();
    c.avvisi = motore.avvisi();
    c.non_mostrati = motore.non_mostrati();
    c.scritti = pulita;
    c.fatale = !sc;
    pagina = pagina_vista(nomi, sc ? &*sc : nullptr, &c);
    file.push_back(da_testo(nomi.vista(), pagina));
  }
  if (esito_io e = uscita.sostituisci_insieme(file); !e.ok) return guasto(e, err);
  return pulita ? esito_strumento::fatto : esito_strumento::errore_compilazione;
}

}  // namespace scenario
