// One compile of a pair held in memory, as the editor needs it: the
// compiler's report turned into diagnostics, each at its file, line and
// column, its notes attached, and which row placed each cell (for go to
// definition). Nothing touches the disk: the sources go to a disco_memoria.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "compiler/stato.h"

namespace scenario {

enum class gravita_diagnostica { errore, avviso };

struct nota_diagnostica {
  luogo_sorgente luogo;
  std::string messaggio;
};

struct diagnostica_editore {
  luogo_sorgente luogo;  // file empty: the program's own
  gravita_diagnostica gravita = gravita_diagnostica::errore;
  std::optional<int32_t> codice;  // the error number
  std::string id;                 // the diagnostic's stable id (`explain ID`)
  std::string messaggio;
  std::vector<nota_diagnostica> note;
};

struct esito_coppia {
  std::vector<diagnostica_editore> diagnostiche;
  std::map<int32_t, luogo_sorgente> posati;  // cell → the row that filled it
};

// Without a train-run source the line source is compiled alone (with an
// empty one, whose own findings are left out).
esito_coppia compila_coppia(const std::string& nome_linea, const std::string& nome_treno,
                            const std::string& testo_linea,
                            const std::optional<std::string>& testo_treno);

}  // namespace scenario
