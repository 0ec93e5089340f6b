// The intent record of a set being replaced: which targets, the temporary
// holding each one's new bytes, and where each earlier file is kept. Written
// whole and made durable before the first rename of a set, removed after the
// last (sostituzione_insieme.h tells the protocol). The text is
// length-prefixed, so any name survives it; a record cut short or garbled
// reads as nothing, and names that would reach outside the folder are refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

inline constexpr const char* nome_giornale = ".compila_scenario.giornale";

// How the earlier file of a target is kept while its set is replaced.
enum class custodia : char {
  nessuna = '-',    // there was no earlier file
  collegata = 'c',  // a second link to it, made before the journal
  riservata = 'r',  // an empty file reserving the name; the target moves there
};

struct voce_giornale {
  std::string destinazione;  // names in the folder, never a path
  std::string nuovo;
  std::string vecchio;  // empty with custodia::nessuna
  custodia modo = custodia::nessuna;
  bool operator==(const voce_giornale&) const = default;
};

std::string componi_giornale(const std::vector<voce_giornale>& voci);
std::optional<std::vector<voce_giornale>> leggi_giornale(std::string_view testo);

}  // namespace scenario
