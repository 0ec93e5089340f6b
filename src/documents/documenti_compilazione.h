// The driver's documents in a compile of an author's sources: the optional
// document source read from the sources' disk (its warnings join the
// compile's, at their places), and the three documents handed to the disk
// that collects the compiled files, so that they take their places in the
// same all-or-nothing replacement.
#pragma once

#include "compiler/stato.h"
#include "sources/disco.h"
#include "sources/sorgente_documenti.h"

namespace scenario {

// Reads LINEA_TRENO_documenti.txt when the disk has it (an empty source when
// not). Its warnings, and, after a clean compile, those of its rows naming
// a position where the documents show nothing, go to s.diagnostica.avvisi.
// A source that exists but cannot be read is a disk failure.
esito_io leggi_sorgente_documenti(stato& s, disco& sorgenti, sorgente_documenti& d);

// The three documents of a clean compile, each replaced on `uscita`.
esito_io scrivi_documenti(const stato& s, const sorgente_documenti& d, disco& uscita);

}  // namespace scenario
