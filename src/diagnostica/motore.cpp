/*
 * Assigns each diagnostic a level and updates the engine's counters. `registra` takes one
 * diagnostic as it is found; `conta_non_tenuti` takes a batch already counted elsewhere. Both
 * count errors, warnings, and warnings promoted to errors by the user's choices; only `registra`
 * keeps diagnostics, up to the limit.
 */
#include "diagnostica/motore.h"

#include <optional>
#include <utility>

#include "diagnostica/catalogo.h"

namespace scenario {

void motore_diagnostica::registra(diagnostico d) {
  // An error of the register is one whatever the levels: the files hold it.
  const std::optional<gravita> l =
      d.codice_errore != 0 ? gravita::errore : livello_di(d.id, i_.scelte);
  // No level means the choices allow this id, so nothing is counted.
  if (!l) return;
  if (*l == gravita::errore) ++errori_;
  if (*l == gravita::errore && d.codice_errore == 0) {
    const voce_catalogo* v = cerca_voce(d.id);
    if (v != nullptr && v->livello == gravita::avviso) ++promossi_;
  }
  if (*l == gravita::avviso) ++avvisi_;
  // With the default limit of 100, the 101st diagnostic is still counted at its level above, then
  // only adds to `non_mostrati_`.
  if (i_.limite != 0 && tenuti_.size() >= i_.limite) {
    ++non_mostrati_;
    return;
  }
  tenuti_.push_back({std::move(d), *l});
}

void motore_diagnostica::conta_non_tenuti(std::string_view id, size_t n) {
  const std::optional<gravita> l = livello_di(id, i_.scelte);
  if (!l || n == 0) return;
  if (*l == gravita::errore) errori_ += n;
  if (*l == gravita::avviso) avvisi_ += n;
  const voce_catalogo* v = cerca_voce(id);
  if (*l == gravita::errore && v != nullptr && v->livello == gravita::avviso) promossi_ += n;
  non_mostrati_ += n;
}

}  // namespace scenario
