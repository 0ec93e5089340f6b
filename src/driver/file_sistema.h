// The few calls of the system the real disk is built from, one file per
// platform (file_sistema_posix.cpp, file_sistema_win32.cpp; CMake picks one).
// Each returns the system's reason as an error_code (empty on success);
// nothing here knows of sets, drafts or journals, which are written once
// above these calls.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace scenario::file_sistema {

using percorso = std::filesystem::path;

// An open descriptor of ours, closed when dropped.
class file_aperto {
 public:
  file_aperto() = default;
  explicit file_aperto(int fd) : fd_(fd) {}
  file_aperto(file_aperto&& a) noexcept : fd_(a.fd_) { a.fd_ = -1; }
  file_aperto& operator=(file_aperto&& a) noexcept;
  file_aperto(const file_aperto&) = delete;
  file_aperto& operator=(const file_aperto&) = delete;
  ~file_aperto() { chiudi(); }

  int fd() const { return fd_; }
  bool aperto() const { return fd_ >= 0; }
  // The close's own failure (a delayed write error) is a failure of the file.
  std::error_code chiudi();

 private:
  int fd_ = -1;
};

// A failure with no reason of its own still gets one.
std::error_code errore_o_eio(int numero);

// A new file, created exclusively and never through a link: a name already
// taken (a file, a link, a FIFO) fails with file_exists.
std::error_code crea_esclusivo(const percorso& p, file_aperto& f);

// Opened for reading without ever blocking (a FIFO, a device) and checked on
// the open descriptor, so nothing can be swapped in between: anything but a
// plain file is closed again and `regolare` is false. `segui` says whether a
// link at the name is followed (a user's link to a source) or refused.
struct apertura {
  std::error_code errore;
  bool regolare = true;
  uint64_t dimensione = 0;
};
apertura apri_lettura(const percorso& p, bool segui, file_aperto& f);

// The next bytes of a file being read in order: 0 at its end.
std::error_code leggi(const file_aperto& f, std::span<char> b, size_t& letti);
// Exactly these bytes at this offset; short is a failure.
std::error_code scrivi_a(const file_aperto& f, uint64_t offset, std::string_view byte);
std::error_code leggi_a(const file_aperto& f, uint64_t offset, std::span<char> byte);
std::error_code tronca(const file_aperto& f, uint64_t dimensione);
// The file's bytes on the device before anything names them.
std::error_code sincronizza(const file_aperto& f);
// Starts the file's written bytes on their way to the device and returns at
// once, so the disk works while the run computes and a later sincronizza
// mostly finds them written. Only a hint: no error, and a no-op where the
// system has no such call.
void avvia_scrittura(const file_aperto& f);
// The folder's entries (a new name, a rename) on the device; a no-op where
// the system makes them durable itself.
std::error_code sincronizza_cartella(const percorso& cartella);

// Replaces `a` with `da` in one step (an existing `a` included).
std::error_code rinomina(const percorso& da, const percorso& a);
// A second name for an existing file; fails where the system has no links.
std::error_code collega(const percorso& esistente, const percorso& nuovo);
// Removes a plain file or a link, never a directory.
std::error_code rimuovi(const percorso& p);

enum class voce { assente, file, collegamento, altro };
// What stands at the name, the link itself not followed.
voce voce_di(const percorso& p);
// Two names of one file.
bool stesso_file(const percorso& a, const percorso& b);

// The directory of the running executable.
std::error_code cartella_eseguibile(percorso& cartella, std::string& chiamata);

// SIGINT, SIGTERM and SIGHUP held while a set's names change, so a stop
// request ends the run only after the set is whole (a no-op on Windows,
// whose console handler never cuts a run short mid-rename).
class segnali_trattenuti {
 public:
  segnali_trattenuti();
  ~segnali_trattenuti();
  segnali_trattenuti(const segnali_trattenuti&) = delete;
  segnali_trattenuti& operator=(const segnali_trattenuti&) = delete;

 private:
  alignas(16) unsigned char prima_[128] = {};
  bool trattenuti_ = false;
};

}  // namespace scenario::file_sistema
