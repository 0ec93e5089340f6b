// The watchers' one wait loop: the deadline, and the periodic reading's
// interval, counted here once for both systems.
#include <algorithm>
#include <chrono>

#include "driver/sorvegliante.h"

namespace scenario {

evento_sorveglianza attendi_con_scadenza(
    int millisecondi, impronte_file* impronte,
    const std::function<std::optional<evento_sorveglianza>(int attesa)>& passo) {
  using orologio = std::chrono::steady_clock;
  // A negative millisecondi means no deadline, and the time taken by each passo counts against a
  // positive one.
  const auto scadenza = orologio::now() + std::chrono::milliseconds(millisecondi);
  for (;;) {
    // The files are compared before every wait, so a change made in the meantime is reported
    // without waiting first.
    if (impronte != nullptr) {
      if (!impronte->cartella_presente())
        return {evento_sorveglianza::guasto, {}, "la cartella e' stata rimossa o spostata"};
      if (std::vector<std::string> c = impronte->confronta(); !c.empty())
        return {evento_sorveglianza::modifica, std::move(c), {}};
    }
    // Waits the polling interval when watching files, else -1 for no limit; with a deadline, at
    // most the time left, e.g. an interval of 500 with 200 left gives 200.
    int attesa = impronte != nullptr ? impronte_file::intervallo_ms : -1;
    if (millisecondi >= 0) {
      const auto resto =
          std::chrono::duration_cast<std::chrono::milliseconds>(scadenza - orologio::now()).count();
      if (resto <= 0) return {};
      attesa = static_cast<int>(attesa < 0 ? resto : std::min<long long>(attesa, resto));
    }
    if (std::optional<evento_sorveglianza> e = passo(attesa)) return std::move(*e);
  }
}

}  // namespace scenario
