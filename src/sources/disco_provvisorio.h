// A disk for writers of scratch files, which the run deletes again before it
// ends: each draft it opens is its disk's scratch draft
// (apri_bozza_provvisoria), so nothing waits for the device; reads,
// deletions and putting in place go to that disk unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sources/disco.h"

namespace scenario {

class disco_provvisorio : public disco {
 public:
  explicit disco_provvisorio(disco& d) : d_(d) {}

  bool esiste(const std::string& nome) override { return d_.esiste(nome); }
  esito_io leggi(const std::string& nome, std::string& contenuto) override {
    return d_.leggi(nome, contenuto);
  }
  esito_io leggi_entro(const std::string& nome, std::string& contenuto, uint64_t massimo) override {
    return d_.leggi_entro(nome, contenuto, massimo);
  }
  esito_io elimina(const std::string& nome) override { return d_.elimina(nome); }
  std::unique_ptr<bozza> apri_bozza(const std::string& nome) override {
    return d_.apri_bozza_provvisoria(nome);
  }
  esito_io metti_al_posto(std::vector<std::unique_ptr<bozza>>& bozze) override {
    return d_.metti_al_posto(bozze);
  }

 private:
  disco& d_;
};

}  // namespace scenario
