#include "driver/esecuzione.h"

#include <cstdio>
#include <string>

#include "compiler/errori.h"
#include "compiler/memorizza_percorso.h"
#include "compiler/stato.h"
#include "diagnostica/testo.h"
#include "documents/dati_note.h"
#include "documents/dati_rallentamenti.h"
#include "documents/dati_scheda.h"
#include "driver/errore.h"
#include "sources/dati_linea.h"
#include "sources/dati_treno.h"
#include "sources/disco_provvisorio.h"
#include "sources/disco_raccolta.h"
#include "sources/nome_stampabile.h"
#include "sources/nomi_file.h"

namespace scenario {

namespace {

// A failure of the disk: one line naming the file and the system's reason.
int riferisci_disco(const esito_io& esito) {
  std::fprintf(stderr, "%s\n", riga_guasto(esito).c_str());
  return uscita_disco;
}

// The compile recorded a fault but wrote its outputs: say which and where.
int riferisci_codice(const stato& s) {
  const std::string riga =
      "compila_scenario: " +
      riga_errore(s.codice_errore, descrizione_errore(s.codice_errore),
                  " alla posizione " + std::to_string(s.posizione_errore) + " m");
  std::fprintf(stderr, "%s\n", riga.c_str());
  return uscita_codice_errore;
}

// The two sources go to the disk at once, to be read back; the three
// documents wait in `insieme` with the compiled files. The sources are
// scratch files, deleted before the run ends: no wait for the device.
esito_io scrivi_sorgenti(disco& d, const stato& s) {
  disco_provvisorio provvisorio(d);
  if (auto e = dati_linea(provvisorio, s.nome_linea); !e.ok) return e;
  return dati_treno(provvisorio, s.nome_linea, s.nome_treno);
}

esito_io scrivi_documenti(disco& insieme, const stato& s) {
  if (auto e = dati_note(insieme, s.nome_linea, s.nome_treno); !e.ok) return e;
  if (auto e = dati_rallentamenti(insieme, s.nome_linea, s.nome_treno); !e.ok) return e;
  return dati_scheda(insieme, s.nome_linea, s.nome_treno);
}

// The two sources are the run's own intermediate files: they go on every
// way out, a failure included (a run stopped by a kill leaves them, and the
// next run writes them again). A deletion that fails is reported only when
// nothing else was.
class sorgenti_temporanee {
 public:
  sorgenti_temporanee(disco& d, const stato& s) : d_(d), nomi_{s.nome_linea, s.nome_treno} {}
  sorgenti_temporanee(const sorgenti_temporanee&) = delete;
  sorgenti_temporanee& operator=(const sorgenti_temporanee&) = delete;
  ~sorgenti_temporanee() {
    if (eliminate_) return;
    // Memory may be what ran out: the way out goes on without the deletion.
    try {
      elimina();
    } catch (...) {
    }
  }
  esito_io elimina() {
    eliminate_ = true;
    esito_io linea = d_.elimina(nomi_.sorgente_linea());
    esito_io treno = d_.elimina(nomi_.sorgente_treno());
    return linea.ok ? treno : linea;
  }

 private:
  disco& d_;
  nomi_file nomi_;
  bool eliminate_ = false;
};

}  // namespace

int esegui(disco& d, finestra& f) {
  stato s{};
  s.nome_linea = linea_predefinita;
  s.nome_treno = treno_predefinito;
  s.trattieni_tracciato = false;
  f.mostra_attendere();

  sorgenti_temporanee sorgenti(d, s);
  if (auto e = scrivi_sorgenti(d, s); !e.ok) return riferisci_disco(e);
  // Every output is written first and then put in place as one set.
  disco_raccolta insieme(d, d);
  if (auto e = scrivi_documenti(insieme, s); !e.ok) return riferisci_disco(e);
  const esito_compilazione esito = memorizza_percorso(s, insieme, 1);
  if (!esito.io.ok) return riferisci_disco(esito.io);
  if (auto e = insieme.scrivi_su_uscita(); !e.ok) return riferisci_disco(e);
  if (auto e = sorgenti.elimina(); !e.ok) return riferisci_disco(e);
  if (esito.errore_fatale != 0) {
    // The box stays " Errore n. N"; its meaning goes to standard error.
    const std::string riga =
        "compila_scenario: " +
        riga_errore(esito.errore_fatale, descrizione_errore(esito.errore_fatale));
    std::fprintf(stderr, "%s\n", riga.c_str());
    return errore(f, std::to_string(esito.errore_fatale));
  }
  // The outputs carry the parser's error 25, as ever; what the user hears is
  // the cause, not a row to blame.
  if (s.diagnostica.memoria_esaurita) {
    std::fputs("compila_scenario: memoria esaurita\n", stderr);
    return uscita_memoria;
  }
  if (s.codice_errore != 0) return riferisci_codice(s);
  return uscita_normale;
}

}  // namespace scenario
