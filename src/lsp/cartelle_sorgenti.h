// The files beside an open source, as the server may see them: listed and
// read, never written. The real folders (std::filesystem) and a memory of
// them for tests sit behind this interface.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scenario {

class cartelle_sorgenti {
 public:
  virtual ~cartelle_sorgenti() = default;
  // The names of the plain files of a folder, sorted; none when it cannot be read.
  virtual std::vector<std::string> elenca(const std::string& cartella) = 0;
  // A plain file of at most `massimo` bytes; nothing otherwise.
  virtual std::optional<std::string> leggi(const std::string& percorso, uint64_t massimo) = 0;
  virtual bool esiste(const std::string& percorso) = 0;
};

class cartelle_reali : public cartelle_sorgenti {
 public:
  std::vector<std::string> elenca(const std::string& cartella) override;
  std::optional<std::string> leggi(const std::string& percorso, uint64_t massimo) override;
  bool esiste(const std::string& percorso) override;
};

}  // namespace scenario
