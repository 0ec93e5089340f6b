// The sources a report quotes, by name, each with its line index built once.
// The texts are borrowed: they outlive the report.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "diagnostica/indice_righe.h"

namespace scenario {

class sorgenti_citate {
 public:
  explicit sorgenti_citate(const std::map<std::string, std::string>& testi) {
    for (const auto& [nome, testo] : testi) indici_.emplace(nome, indice_righe(testo));
  }

  // The index of a source; nullptr when the report has no such text.
  const indice_righe* di(std::string_view nome) const {
    const auto it = indici_.find(std::string(nome));
    return it == indici_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, indice_righe> indici_;
};

}  // namespace scenario
