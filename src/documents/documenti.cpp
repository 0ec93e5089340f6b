/*
 * Produces the three text documents from a scenario's state and checks the document source against
 * the facts. `documenti_di` derives the facts once and composes the scheda, the rallentamenti
 * module and the notes from them. `posizioni_senza_luogo` finds rows of the source whose position
 * matches no point of the document they refer to.
 */
#include "documents/documenti.h"

#include <set>

#include "documents/genera_note.h"
#include "documents/genera_rallentamenti.h"
#include "documents/genera_scheda.h"
#include "documents/impaginazione.h"

namespace scenario {

documenti_testo documenti_di(const stato& s, const sorgente_documenti& d) {
  const fatti_scenario f = fatti_di(s);
  return {componi_righe(scheda_di(f, d)), componi_righe(modulo_rallentamenti_di(f, d)),
          componi_righe(note_di(f, d))};
}

std::vector<avviso_documenti> posizioni_senza_luogo(const fatti_scenario& f,
                                                    const sorgente_documenti& d) {
  // `stazioni` holds every station; `fermate` holds each station after the first that has a time,
  // plus the last; `scheda` holds the stations, each limit point after the first and each
  // marching-speed position.
  std::set<int32_t> stazioni, fermate, scheda;
  for (size_t i = 0; i < f.stazioni.size(); ++i) {
    stazioni.insert(f.stazioni[i].posizione);
    // The last station's time is an arrival even without a stop value.
    if (i > 0 && (f.stazioni[i].con_orario || i + 1 == f.stazioni.size()))
      fermate.insert(f.stazioni[i].posizione);
  }
  scheda = stazioni;
  for (size_t i = 1; i < f.limiti.size(); ++i) scheda.insert(f.limiti[i].posizione);
  for (const auto& [p, v] : d.velocita_marcia) scheda.insert(p);

  std::vector<avviso_documenti> v;
  const auto verifica = [&v](const auto& righe, const std::set<int32_t>& luoghi,
                             const std::string& riga, const std::string& manca) {
    // Each unmatched row yields one message at its source place: an arrivo at 1200 m with no stop
    // there gives riga "arrivo" a 1200 m: nessuna fermata in quel punto: ignorata.
    for (const auto& [p, x] : righe) {
      if (luoghi.count(p) == 0)
        v.push_back(
            {x.dove.riga, x.dove.colonna,
             "riga \"" + riga + "\" a " + std::to_string(p) + " m: " + manca + ": ignorata"});
    }
  };
  verifica(d.passaggi, scheda, "passaggio", "nessun punto della scheda treno in quel punto");
  verifica(d.nomi_scheda, scheda, "scheda", "nessun punto della scheda treno in quel punto");
  verifica(d.arrivi, fermate, "arrivo", "nessuna fermata in quel punto");
  verifica(d.nomi_modulo, stazioni, "modulo", "nessuna stazione in quel punto");
  return v;
}

}  // namespace scenario
