// The program's directory and the real disk beneath it. Every name the run
// uses is relative to that directory. A replaced file holds exactly the new
// bytes or, after any failure or a kill, its previous content whole; failures
// come back as values naming the path and the system's reason. Temporaries
// are created under fresh names, exclusively and never through a link, so
// nothing planted in the folder is followed or opened; only a plain file (or
// nothing) is ever replaced, and only a plain file is ever read. The
// system's calls are in file_sistema.h, the set's protocol in
// sostituzione_insieme.h.
#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "driver/sostituzione_insieme.h"
#include "sources/disco.h"
#include "sources/nome_stampabile.h"

namespace scenario {

// The directory of the running executable. On failure `cartella` is left alone
// and the result names what could not be read.
esito_io cartella_programma(std::filesystem::path& cartella);

// What runs killed halfway left in `cartella`: first a set interrupted
// mid-replacement is completed or rolled back (one line to `err` says
// which); then the temporaries beside these files are removed, and an
// earlier file kept aside whose target is missing is put back. Only while
// holding the folder's lock, when no other run can be writing there.
void togli_rimasugli(const std::filesystem::path& cartella, const std::vector<std::string>& nomi,
                     std::ostream& err);

class disco_reale : public disco {
 public:
  explicit disco_reale(std::filesystem::path cartella,
                       osservatore_temporanei* osservatore = nullptr)
      : cartella_(std::move(cartella)), osservatore_(osservatore) {}

  bool esiste(const std::string& nome) override;
  esito_io leggi(const std::string& nome, std::string& contenuto) override;
  // Opened without blocking and measured on the open file: anything but a
  // plain file is refused, a larger one is never read, and one within the
  // limit is read into a string of exactly its size.
  esito_io leggi_entro(const std::string& nome, std::string& contenuto, uint64_t massimo) override;
  esito_io elimina(const std::string& nome) override;
  // A draft is the target's temporary, open for writing and reading back;
  // dropped, it is removed. Put in place as one set (sostituzione_insieme.h).
  std::unique_ptr<bozza> apri_bozza(const std::string& nome) override;
  std::unique_ptr<bozza> apri_bozza_provvisoria(const std::string& nome) override;
  esito_io metti_al_posto(std::vector<std::unique_ptr<bozza>>& bozze) override;

  std::filesystem::path percorso(const std::string& nome) const { return cartella_ / nome; }

 private:
  std::filesystem::path cartella_;
  osservatore_temporanei* osservatore_;
};

}  // namespace scenario
