// The disk as the scenario code sees it: whole files by name, relative to the
// program's directory. The real disk (driver) and an in-memory disk (tests,
// fuzzer, library use) implement it, so compiling never has to touch a file.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scenario {

// Outcome of one file operation. A failure carries the file and the system's
// reason to the one place that reports it.
struct esito_io {
  bool ok = true;
  std::string file;
  std::string motivo;
  // A read refused because the file holds more bytes than allowed: its size.
  std::optional<uint64_t> dimensione_rifiutata;
  // What else the user may want to know: the temporary that failed, for one.
  std::string nota;

  static esito_io riuscito() { return {}; }
  static esito_io fallito(std::string file, std::string motivo) {
    return {false, std::move(file), std::move(motivo), std::nullopt, {}};
  }
  static esito_io troppo_grande(std::string file, uint64_t dimensione, uint64_t massimo) {
    return {false,
            std::move(file),
            "file di " + std::to_string(dimensione) + " byte, oltre il massimo di " +
                std::to_string(massimo),
            dimensione,
            {}};
  }
};

// A file's bytes produced in order, piece by piece, through `scrivi`. A false
// from `scrivi` (the disk failed) stops the producer, which returns false too.
using scrivi_pezzo = std::function<bool(std::string_view pezzo)>;
using produttore = std::function<bool(const scrivi_pezzo& scrivi)>;

struct file_nuovo {
  std::string nome;
  produttore contenuto;
};

// A file being written before it takes its name: bytes put at any offset, read
// back and cut to a length, so a file laid out in columns can be produced as its
// values are computed. After the first failure every call fails and `esito`
// names the file and the reason. A draft dropped without being put in place
// leaves no trace.
class bozza {
 public:
  explicit bozza(std::string nome = {}) : nome_(std::move(nome)) {}
  virtual ~bozza() = default;
  virtual bool scrivi(uint64_t offset, std::string_view byte) = 0;
  virtual bool leggi(uint64_t offset, std::span<char> byte) = 0;
  virtual bool tronca(uint64_t dimensione) = 0;
  // The bytes written so far end here.
  virtual uint64_t dimensione() const = 0;
  virtual esito_io esito() const = 0;
  // No more bytes will come: a disk may start them on their way to the
  // device now, while the run goes on with other work.
  virtual void completa() {}
  // The file this draft becomes.
  const std::string& nome() const { return nome_; }

 private:
  std::string nome_;
};

// A draft held in memory: the in-memory disk's, and the image writers' buffer.
class bozza_memoria : public bozza {
 public:
  explicit bozza_memoria(std::string nome = {}) : bozza(std::move(nome)) {}
  bool scrivi(uint64_t offset, std::string_view byte) override {
    if (contenuto.size() < offset + byte.size()) contenuto.resize(offset + byte.size());
    contenuto.replace(offset, byte.size(), byte);
    return true;
  }
  bool leggi(uint64_t offset, std::span<char> byte) override {
    if (offset > contenuto.size() || contenuto.size() - offset < byte.size()) return false;
    contenuto.copy(byte.data(), byte.size(), offset);
    return true;
  }
  bool tronca(uint64_t dimensione) override {
    contenuto.resize(dimensione);
    return true;
  }
  uint64_t dimensione() const override { return contenuto.size(); }
  esito_io esito() const override { return {}; }

  std::string contenuto;
};

// A disk writes in one way only: drafts, put in place together. Every other
// write (a whole text, a file produced in pieces, several files at once) is a
// helper on top of that path, so a set is always replaced as one.
class disco {
 public:
  virtual ~disco() = default;
  virtual bool esiste(const std::string& nome) = 0;
  virtual esito_io leggi(const std::string& nome, std::string& contenuto) = 0;
  // The whole file when it holds at most `massimo` bytes; a larger one is
  // refused (esito_io::troppo_grande). A disk that can tell the size first
  // refuses before reading; by default the file is read, then measured.
  virtual esito_io leggi_entro(const std::string& nome, std::string& contenuto, uint64_t massimo) {
    std::string letto;
    if (esito_io e = leggi(nome, letto); !e.ok) return e;
    if (letto.size() > massimo) return esito_io::troppo_grande(nome, letto.size(), massimo);
    contenuto = std::move(letto);
    return esito_io::riuscito();
  }
  // Deleting a file that does not exist is no failure.
  virtual esito_io elimina(const std::string& nome) = 0;

  // A draft of file `nome`, to be put in place with metti_al_posto.
  virtual std::unique_ptr<bozza> apri_bozza(const std::string& nome) = 0;
  // A draft of a file the run deletes again before it ends (the default
  // run's two sources): put in place like any other, but a crash may leave
  // it short, so no wait for the device. By default an ordinary draft.
  virtual std::unique_ptr<bozza> apri_bozza_provvisoria(const std::string& nome) {
    return apri_bozza(nome);
  }
  // Puts drafts this disk opened in place as one set: a failed draft stops
  // it before any file is replaced.
  virtual esito_io metti_al_posto(std::vector<std::unique_ptr<bozza>>& bozze) = 0;

  // Replaces the whole file: afterwards it holds exactly these bytes.
  esito_io sostituisci(const std::string& nome, std::string_view contenuto) {
    return sostituisci_insieme(
        {{nome, [contenuto](const scrivi_pezzo& scrivi) { return scrivi(contenuto); }}});
  }
  // The same replacement for content too large to hold twice in memory.
  esito_io sostituisci_a_pezzi(const std::string& nome, const produttore& contenuto) {
    return sostituisci_insieme({{nome, contenuto}});
  }
  // Several files replaced as one set: each is written to its draft in
  // order, then all are put in place together.
  esito_io sostituisci_insieme(const std::vector<file_nuovo>& file);
};

// Files held in memory, keyed by name.
class disco_memoria : public disco {
 public:
  bool esiste(const std::string& nome) override { return file.count(nome) != 0; }
  esito_io leggi(const std::string& nome, std::string& contenuto) override {
    auto it = file.find(nome);
    if (it == file.end()) return esito_io::fallito(nome, "file inesistente");
    contenuto = it->second;
    return esito_io::riuscito();
  }
  esito_io elimina(const std::string& nome) override {
    file.erase(nome);
    return esito_io::riuscito();
  }
  std::unique_ptr<bozza> apri_bozza(const std::string& nome) override {
    return std::make_unique<bozza_memoria>(nome);
  }
  // Read back through the draft's own interface: any disk's draft will do.
  // Each file is then stored in turn, stopping at a refusal.
  esito_io metti_al_posto(std::vector<std::unique_ptr<bozza>>& bozze) override {
    std::vector<std::pair<std::string, std::string>> pronti;
    for (const auto& b : bozze) {
      if (esito_io e = b->esito(); !e.ok) return e;
      std::string c(static_cast<size_t>(b->dimensione()), '\0');
      if (!b->leggi(0, c)) return esito_io::fallito(b->nome(), "bozza illeggibile");
      pronti.emplace_back(b->nome(), std::move(c));
    }
    for (const auto& [nome, c] : pronti) {
      if (esito_io e = deposita(nome, c); !e.ok) return e;
    }
    return esito_io::riuscito();
  }
  // Where a file put in place is stored: the test disks that refuse or
  // rewrite a file do it here.
  virtual esito_io deposita(const std::string& nome, std::string_view contenuto) {
    file[nome] = std::string(contenuto);
    return esito_io::riuscito();
  }

  std::map<std::string, std::string> file;
};

}  // namespace scenario
