// The text form of the diagnostics, for a terminal and for the page:
// "FILE:LINE:COL: errore N: ..." (or "avviso: ..."), the source line quoted
// with a caret (and "~" under the rest of the range), a fix shown under it,
// then the notes, each at its own place. Every byte taken from a source or a
// file name goes through the one escaping function.
#pragma once

#include <string>
#include <vector>

#include "diagnostica/diagnostico.h"
#include "diagnostica/motore.h"
#include "diagnostica/sorgenti_citate.h"

namespace scenario {

// One line of the report with what it quotes; the page lists these as they are.
struct messaggio_reso {
  std::string file;  // printable, after the prefix; empty for the program itself
  int riga = 0;
  int colonna = 0;
  gravita livello = gravita::errore;  // nota for a note of a diagnostic
  std::string testo;                  // "errore N: ...", "avviso: ...", "nota: ..."
  std::string citazione;              // the quoted line and its caret, or empty

  bool operator==(const messaggio_reso&) const = default;
};

// "FILE:LINE:COL", "FILE", or "compila_scenario" for the program's own.
std::string luogo_reso(const messaggio_reso& m);

// `prefisso` goes before every file name (the directory as the user wrote it).
std::vector<messaggio_reso> messaggi_resi(const std::vector<diagnostico_livellato>& v,
                                          const sorgenti_citate& sorgenti,
                                          const std::string& prefisso);

// The report of those lines, ending with the count of what was left out.
std::string testo_resi(const std::vector<messaggio_reso>& v, size_t non_mostrati);

// The whole report of the engine: testo_resi of its messaggi_resi.
std::string testo_diagnostici(const motore_diagnostica& m, const sorgenti_citate& sorgenti,
                              const std::string& prefisso);

// "compila_scenario: altri N diagnostici non mostrati (...)", or empty.
std::string riga_non_mostrati(size_t n);

}  // namespace scenario
