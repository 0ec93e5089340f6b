// The diagnostics engine: takes each diagnostic as it is found, sets its
// level (catalogue, then the user's choices), counts errors and warnings at
// every level, and keeps only as many as will be printed: a run with a
// million mistaken rows holds the first few in memory and a count of the rest.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "diagnostica/diagnostico.h"
#include "diagnostica/livelli.h"

namespace scenario {

// How many diagnostics a run prints unless told otherwise, like a
// compiler's error limit; 0 = no limit.
inline constexpr size_t limite_predefinito = 100;

struct impostazioni_diagnostica {
  std::vector<scelta_livello> scelte;
  size_t limite = limite_predefinito;
};

// A diagnostic at the level it is reported at.
struct diagnostico_livellato {
  diagnostico d;
  gravita livello = gravita::errore;

  bool operator==(const diagnostico_livellato&) const = default;
};

class motore_diagnostica {
 public:
  explicit motore_diagnostica(impostazioni_diagnostica i = {}) : i_(std::move(i)) {}

  // An allowed diagnostic leaves no trace; one past the limit is counted only.
  void registra(diagnostico d);
  // `n` diagnostics of `id` that were counted where they were found, not
  // kept: counted here at their level, and among those not shown.
  void conta_non_tenuti(std::string_view id, size_t n);

  const std::vector<diagnostico_livellato>& tenuti() const { return tenuti_; }
  size_t errori() const { return errori_; }
  size_t avvisi() const { return avvisi_; }
  size_t non_mostrati() const { return non_mostrati_; }
  // An error-level diagnostic: nothing compiled is written (status 3).
  bool con_errori() const { return errori_ > 0; }
  // Errors that are warnings by default (-D, --warnings-as-errors).
  size_t avvisi_promossi() const { return promossi_; }

 private:
  impostazioni_diagnostica i_;
  std::vector<diagnostico_livellato> tenuti_;
  size_t errori_ = 0;
  size_t avvisi_ = 0;
  size_t non_mostrati_ = 0;
  size_t promossi_ = 0;
};

// Every id at one level: -A all (--no-warnings), -D all (--warnings-as-errors).
inline impostazioni_diagnostica tutti_a(azione_livello a) {
  return {{{a, std::string(tutti_gli_id)}}};
}

}  // namespace scenario
