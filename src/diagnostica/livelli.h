// Lint levels, as a compiler's: -A ID (allow: not reported), -W ID (warn),
// -D ID (deny: an error), applied after the catalogue's default in the order
// written, `all` standing for every id. An error of the register is a fact
// of the compiled files, not an opinion: no level changes it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostica/diagnostico.h"

namespace scenario {

enum class azione_livello { permetti, avvisa, nega };

struct scelta_livello {
  azione_livello azione;
  std::string id;  // a catalogue id, or "all"

  bool operator==(const scelta_livello&) const = default;
};

inline constexpr std::string_view tutti_gli_id = "all";

// The level `id` is reported at; none when allowed. An id the catalogue
// does not hold is an error, whatever the choices.
std::optional<gravita> livello_di(std::string_view id, const std::vector<scelta_livello>& scelte);

// The ids closest to a misspelt one (at most three), for the usage error.
std::vector<std::string_view> id_vicini(std::string_view id);

// Empty when `id` may be named in -W/-A/-D; else the one-line reason with
// the closest ids.
std::string verifica_id(std::string_view id);

}  // namespace scenario
