// A diagnostic as data: what was found (a catalogue id and its arguments),
// where (a range in a source), the notes that explain it and the fixes that
// would mend it. Renderers (terminal text, JSON, SARIF, the page) read these;
// none of them parses a message back. Nothing here depends on the compiler.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

enum class gravita { errore, avviso, nota };

// A place in a source: 1-based line and columns, `colonna_fine` exclusive
// (0 = up to `colonna` alone). Line 0 stands for the whole file; an empty
// file name for the program itself.
struct intervallo_sorgente {
  std::string file;
  int riga = 0;
  int colonna = 0;
  int colonna_fine = 0;

  bool operator==(const intervallo_sorgente&) const = default;
};

struct nota_diagnostico {
  intervallo_sorgente luogo;
  std::string testo;

  bool operator==(const nota_diagnostico&) const = default;
};

// Replace the text at `luogo` with `testo_nuovo` ("forse: segnale").
struct correzione {
  intervallo_sorgente luogo;
  std::string testo_nuovo;

  bool operator==(const correzione&) const = default;
};

struct diagnostico {
  std::string_view id;  // a catalogue id; the view points into the catalogue
  intervallo_sorgente luogo;
  std::vector<std::string> argomenti;  // %0, %1 ... of the catalogue's message
  std::vector<nota_diagnostico> note;
  std::vector<correzione> correzioni;
  int32_t codice_errore = 0;  // the register's number where the error has one

  bool operator==(const diagnostico&) const = default;
};

}  // namespace scenario
