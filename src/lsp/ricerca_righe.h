// Lookups the editor features share: the field under the cursor, a row's
// position, a position in the route's kilometric reckoning, and the rows of
// a pair whose object falls in one grid cell.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lsp/analisi_righe.h"
#include "lsp/coppia_aperta.h"

namespace scenario {

struct campo_trovato {
  const riga_letta* riga = nullptr;
  const valore_letto* valore = nullptr;  // null: the keyword field
};

// The field whose span holds byte `offset` (its end included, where a cursor
// stands after typing it).
std::optional<campo_trovato> campo_a(const analisi_sorgente& a, size_t offset);

// The row's object position: its first position field, read as a number.
std::optional<int64_t> posizione_riga(const riga_letta& r);

// "km 13.450" in the kilometric stretches of the pair's line source (the
// stretch begun last at or before p, counted down when descending); plain
// metres / 1000 without stretches.
std::string km_di(const coppia_aperta& c, int64_t p);

struct riga_in_cella {
  const lato_coppia* lato;
  const riga_letta* riga;
};
// Rows of either source whose object stands in cell `cella`, but `esclusa`.
std::vector<riga_in_cella> righe_in_cella(const coppia_aperta& c, int32_t cella,
                                          const riga_letta* esclusa);

// The keyword of a row as written ("stazione", "curvad5").
std::string nome_riga(const riga_letta& r);

}  // namespace scenario
