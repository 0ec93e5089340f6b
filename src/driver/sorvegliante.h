// What compile --watch waits on: a change of either source in its folder, or
// a request to stop (Ctrl-C, SIGTERM, the console closing). The system tells
// of the changes where it can (inotify on Linux, ReadDirectoryChangesW on
// Windows; the folder is watched, since editors save by writing a new file
// and renaming it over the old); else, or when asked, the sources' size and
// modification time are read every half second. While a compile runs, a
// stop request ends the run at once, as it ends any run: the set being
// replaced holds the requests only while its names change, and a run ended
// earlier leaves the earlier set, whole, to the next run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace scenario {

struct evento_sorveglianza {
  enum tipo { modifica, nulla, fine, guasto } tipo = nulla;
  std::vector<std::string> nomi;  // the sources changed (modifica)
  std::string motivo;             // what failed (guasto)
};

class sorvegliante {
 public:
  virtual ~sorvegliante() = default;
  // Waits at most `millisecondi` (negative: as long as it takes).
  virtual evento_sorveglianza attendi(int millisecondi) = 0;
  // How the changes are learnt, for the user: "inotify", ...
  virtual std::string modo() const = 0;
  // Between true and false a compile runs: stop requests are not held for
  // the next wait but end the run.
  virtual void durante_compilazione(bool in_corso) = 0;
};

// Watches the files `nomi` in `cartella`; `a_intervalli` asks for the
// periodic reading even where the system could tell. Null on a failure,
// with its reason in `motivo`.
std::unique_ptr<sorvegliante> crea_sorvegliante(const std::filesystem::path& cartella,
                                                const std::vector<std::string>& nomi,
                                                bool a_intervalli, std::string& motivo);

// The periodic reading's view of the sources: size and modification time of
// each (or that it is missing); `confronta` says which changed since the last
// look, and remembers what it saw.
class impronte_file {
 public:
  impronte_file(std::filesystem::path cartella, std::vector<std::string> nomi);
  std::vector<std::string> confronta();
  // False once the folder is gone (removed, renamed away): the watch ends.
  bool cartella_presente() const;

  static constexpr int intervallo_ms = 500;

 private:
  struct impronta {
    bool esiste = false;
    std::uintmax_t dimensione = 0;
    std::filesystem::file_time_type ora{};
    bool operator==(const impronta&) const = default;
  };
  impronta leggi(const std::string& nome) const;

  std::filesystem::path cartella_;
  std::vector<std::string> nomi_;
  std::vector<impronta> viste_;
};

// The wait with a deadline both watchers share: `passo` is given the
// milliseconds it may wait (-1: as long as it takes) and returns an event,
// or nothing to be asked again; after `millisecondi` (negative: never) the
// result is `nulla`. A watcher that reads the sources periodically asks
// `impronte` first at every step and never waits longer than its interval.
evento_sorveglianza attendi_con_scadenza(
    int millisecondi, impronte_file* impronte,
    const std::function<std::optional<evento_sorveglianza>(int attesa)>& passo);

}  // namespace scenario
