/*
 * Recognises a source from its file name alone and, for a train-run source, splits the rest into
 * route and train identifiers, asking the caller's `linea_esiste` whether a route's line source
 * exists. `treni_di` goes the other way, collecting one route's train identifiers from a list of
 * file names. Neither function reads the disk itself.
 */
#include "lsp/coppia_sorgenti.h"

#include <algorithm>

namespace scenario {

namespace {

constexpr std::string_view coda_linea = "_linea.txt";
constexpr std::string_view coda_treno = "-.txt";

bool finisce(std::string_view t, std::string_view coda) {
  return t.size() >= coda.size() && t.substr(t.size() - coda.size()) == coda;
}

}  // namespace

std::optional<nome_sorgente> riconosci_sorgente(
    std::string_view nome_file, const std::function<bool(const std::string&)>& linea_esiste) {
  // The length check turns away a bare "_linea.txt", which would leave an empty route name.
  if (finisce(nome_file, coda_linea) && nome_file.size() > coda_linea.size()) {
    return nome_sorgente{
        true, std::string(nome_file.substr(0, nome_file.size() - coda_linea.size())), {}};
  }
  if (!finisce(nome_file, coda_treno)) return std::nullopt;
  const std::string_view base = nome_file.substr(0, nome_file.size() - coda_treno.size());
  std::optional<nome_sorgente> primo;
  // Tries each "_" from the rightmost leftward, so the longest route comes first; stopping at i >
  // 0 keeps the route name non-empty. For "A_B_C-.txt" it tries route "A_B", train "C", then route
  // "A", train "B_C".
  for (size_t i = base.rfind('_'); i != std::string_view::npos && i > 0;
       i = base.rfind('_', i - 1)) {
    // A "_" at the very end of the base would leave an empty train identifier, so that split is
    // skipped.
    if (i + 1 >= base.size()) continue;
    nome_sorgente n{false, std::string(base.substr(0, i)), std::string(base.substr(i + 1))};
    if (linea_esiste(n.nome_linea)) return n;
    // With no line source anywhere, the last "_" splits (the usual names).
    if (!primo) primo = std::move(n);
  }
  // Empty when the base holds no usable "_".
  return primo;
}

std::vector<std::string> treni_di(const std::string& nome_linea,
                                  const std::vector<std::string>& nomi_file) {
  std::vector<std::string> treni;
  const std::string prima = nome_linea + "_";
  for (const std::string& f : nomi_file) {
    // The size check needs at least one character between "LINEA_" and "-.txt", so an empty train
    // identifier is never returned.
    if (f.size() <= prima.size() + coda_treno.size() || f.compare(0, prima.size(), prima) != 0 ||
        !finisce(f, coda_treno))
      continue;
    std::string treno = f.substr(prima.size(), f.size() - prima.size() - coda_treno.size());
    if (treno.find_first_of("/\\") == std::string::npos) treni.push_back(std::move(treno));
  }
  // Sorting and then `unique` drops duplicate identifiers.
  std::sort(treni.begin(), treni.end());
  treni.erase(std::unique(treni.begin(), treni.end()), treni.end());
  return treni;
}

}  // namespace scenario
