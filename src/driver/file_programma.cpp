#include "driver/file_programma.h"

#include <cerrno>
#include <cstdint>

#include "driver/file_sistema.h"

namespace scenario {

namespace {

namespace sis = file_sistema;

// A large file (the 1,000 km plan is 20 MB) starts its bytes on their way to
// the device every few megabytes, so the final wait for it overlaps the
// compile. Smaller steps cost more calls than they save.
constexpr uint64_t byte_per_avvio = uint64_t{4} << 20;

esito_io fallito(const std::filesystem::path& p, std::error_code ec) {
  return esito_io::fallito(p.string(), ec.message());
}

// A temporary of our own beside its target, written at any offset and read
// back, with no buffer of its own (the writers above it have theirs). The
// first failure is kept and names the target, the temporary as a note; the
// temporary goes unless it is put in place.
class bozza_file : public bozza {
 public:
  bozza_file(const std::string& nome, std::filesystem::path destinazione,
             osservatore_temporanei* osservatore, bool durevole)
      : bozza(nome),
        destinazione_(std::move(destinazione)),
        osservatore_(osservatore),
        durevole_(durevole) {
    for (int tentativo = 0; tentativo < 64; ++tentativo) {
      temporaneo_ = nome_fresco(destinazione_, ".nuovo");
      const std::error_code ec = sis::crea_esclusivo(temporaneo_, f_);
      if (ec == std::errc::file_exists) continue;
      if (ec) {
        guasto(ec);
        return;
      }
      break;
    }
    if (!f_.aperto()) {
      if (!errore_) guasto(std::make_error_code(std::errc::file_exists));
      return;
    }
    creato_ = true;
    if (osservatore_ != nullptr) osservatore_->creato(temporaneo_, f_.fd());
  }
  bozza_file(const bozza_file&) = delete;
  bozza_file& operator=(const bozza_file&) = delete;
  ~bozza_file() override {
    f_.chiudi();
    if (creato_ && !consegnata_) {
      if (osservatore_ != nullptr) osservatore_->prima_di("unlink", temporaneo_);
      sis::rimuovi(temporaneo_);
    }
  }

  bool scrivi(uint64_t offset, std::string_view byte) override {
    if (errore_) return false;
    if (std::error_code ec = sis::scrivi_a(f_, offset, byte)) return guasto(ec);
    if (offset + byte.size() > dimensione_) dimensione_ = offset + byte.size();
    if ((in_sospeso_ += byte.size()) >= byte_per_avvio) avvia();
    return true;
  }
  bool leggi(uint64_t offset, std::span<char> byte) override {
    if (errore_) return false;
    if (std::error_code ec = sis::leggi_a(f_, offset, byte)) return guasto(ec);
    return true;
  }
  bool tronca(uint64_t dimensione) override {
    if (errore_) return false;
    if (std::error_code ec = sis::tronca(f_, dimensione)) return guasto(ec);
    dimensione_ = dimensione;
    return true;
  }
  uint64_t dimensione() const override { return dimensione_; }
  esito_io esito() const override {
    if (!errore_) return esito_io::riuscito();
    esito_io e = fallito(destinazione_, errore_);
    if (creato_) e.nota = "scrivendo il file temporaneo " + temporaneo_.string();
    return e;
  }

  void completa() override {
    if (in_sospeso_ > 0) avvia();
  }
  // Its bytes on the device (a scratch file's need not be) and the file
  // closed: ready to take the name.
  esito_io chiudi() {
    if (durevole_ && !errore_) {
      if (std::error_code ec = sis::sincronizza(f_)) guasto(ec);
    }
    if (std::error_code ec = f_.chiudi(); ec && !errore_) guasto(ec);
    return esito();
  }
  // Handed to the replacement of its set, which owns the temporary now.
  membro_insieme consegna() {
    consegnata_ = true;
    return {nome(), temporaneo_};
  }

 private:
  // The bytes written since the last start on their way to the device; a
  // scratch file's need not go.
  void avvia() {
    if (durevole_ && !errore_) sis::avvia_scrittura(f_);
    in_sospeso_ = 0;
  }
  bool guasto(std::error_code ec) {
    if (!errore_) errore_ = ec ? ec : sis::errore_o_eio(0);
    return false;
  }

  std::filesystem::path destinazione_;
  std::filesystem::path temporaneo_;
  osservatore_temporanei* osservatore_;
  sis::file_aperto f_;
  std::error_code errore_;
  uint64_t dimensione_ = 0;
  uint64_t in_sospeso_ = 0;  // written, not yet started
  bool durevole_;
  bool creato_ = false;
  bool consegnata_ = false;
};

}  // namespace

esito_io cartella_programma(std::filesystem::path& cartella) {
  std::string chiamata;
  if (std::error_code ec = sis::cartella_eseguibile(cartella, chiamata))
    return esito_io::fallito(chiamata, ec.message());
  return esito_io::riuscito();
}

void togli_rimasugli(const std::filesystem::path& cartella, const std::vector<std::string>& nomi,
                     std::ostream& err) {
  if (const std::string riga = riprendi_insieme(cartella, nullptr); !riga.empty()) {
    err << nome_stampabile(riga) << "\n";
    err.flush();
  }
  std::error_code ec;
  std::vector<std::filesystem::path> trovati;
  for (std::filesystem::directory_iterator it(cartella, ec), fine; !ec && it != fine;
       it.increment(ec)) {
    if (it->is_regular_file(ec) && !it->is_symlink(ec)) trovati.push_back(it->path());
  }
  for (const std::filesystem::path& t : trovati) {
    for (const std::string& nome : nomi) {
      const std::filesystem::path destinazione = cartella / nome;
      if (!temporaneo_di(t, destinazione)) continue;
      // A keeper whose target is missing is the one copy: it goes back.
      const bool orfano =
          t.extension() == ".vecchio" && sis::voce_di(destinazione) == sis::voce::assente;
      if (!orfano || sis::rinomina(t, destinazione)) sis::rimuovi(t);
    }
  }
}

bool disco_reale::esiste(const std::string& nome) {
  std::error_code ec;
  return std::filesystem::is_regular_file(percorso(nome), ec);
}

esito_io disco_reale::leggi(const std::string& nome, std::string& contenuto) {
  return leggi_entro(nome, contenuto, UINT64_MAX);
}

esito_io disco_reale::leggi_entro(const std::string& nome, std::string& contenuto,
                                  uint64_t massimo) {
  const std::filesystem::path p = percorso(nome);
  sis::file_aperto f;
  const sis::apertura a = sis::apri_lettura(p, true, f);
  if (a.errore) return fallito(p, a.errore);
  if (!a.regolare) return esito_io::fallito(p.string(), "non e' un file regolare");
  if (a.dimensione > massimo) return esito_io::troppo_grande(p.string(), a.dimensione, massimo);
  std::string letto;
  letto.reserve(static_cast<size_t>(a.dimensione));
  char blocco[65536];
  for (;;) {
    size_t n = 0;
    if (std::error_code ec = sis::leggi(f, blocco, n)) return fallito(p, ec);
    if (n == 0) break;
    // Grown since it was measured: still never more than the limit held.
    if (n > massimo - letto.size())
      return esito_io::troppo_grande(p.string(), letto.size() + n, massimo);
    letto.append(blocco, n);
  }
  contenuto = std::move(letto);
  return esito_io::riuscito();
}

std::unique_ptr<bozza> disco_reale::apri_bozza(const std::string& nome) {
  return std::make_unique<bozza_file>(nome, percorso(nome), osservatore_, true);
}

std::unique_ptr<bozza> disco_reale::apri_bozza_provvisoria(const std::string& nome) {
  return std::make_unique<bozza_file>(nome, percorso(nome), osservatore_, false);
}

esito_io disco_reale::metti_al_posto(std::vector<std::unique_ptr<bozza>>& bozze) {
  std::vector<bozza_file*> file;
  for (const auto& b : bozze) {
    auto* f = dynamic_cast<bozza_file*>(b.get());
    if (f == nullptr) return esito_io::fallito(b->nome(), "bozza di un altro disco");
    f->completa();
    file.push_back(f);
  }
  // Every draft on its way to the device before the first wait for one.
  for (bozza_file* f : file) {
    if (esito_io e = f->chiudi(); !e.ok) return e;
  }
  std::vector<membro_insieme> membri;
  for (bozza_file* f : file) membri.push_back(f->consegna());
  return sostituisci_insieme_in(cartella_, membri, osservatore_);
}

esito_io disco_reale::elimina(const std::string& nome) {
  const std::filesystem::path p = percorso(nome);
  if (osservatore_ != nullptr) osservatore_->prima_di("unlink", p);
  const std::error_code ec = sis::rimuovi(p);
  if (!ec || ec == std::errc::no_such_file_or_directory) return esito_io::riuscito();
  return fallito(p, ec);
}

}  // namespace scenario
