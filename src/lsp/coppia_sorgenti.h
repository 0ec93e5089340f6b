// Which source a file name is, and the pair it is compiled in. LINEA_linea.txt
// is the line source of LINEA; LINEA_TRENO-.txt a train-run source of it.
// A route identifier may hold "_" itself ("Brossalenta_Morla"), so a
// train-run name is split where a line source of that name exists, trying
// the longest route identifier first.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

struct nome_sorgente {
  bool linea = true;
  std::string nome_linea;
  std::string nome_treno;  // empty for a line source
};

// `linea_esiste` tells whether LINEA_linea.txt stands beside the file.
std::optional<nome_sorgente> riconosci_sorgente(
    std::string_view nome_file, const std::function<bool(const std::string&)>& linea_esiste);

// The train identifiers of LINEA among these file names, sorted.
std::vector<std::string> treni_di(const std::string& nome_linea,
                                  const std::vector<std::string>& nomi_file);

}  // namespace scenario
