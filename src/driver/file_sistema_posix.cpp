// POSIX: plain descriptors, O_NOFOLLOW and O_NONBLOCK on the opens, fsync on
// files and on the folder. (Windows: file_sistema_win32.cpp.)
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "driver/file_sistema.h"

namespace scenario::file_sistema {

namespace {

// errno is cleared before every system call in this file, so a failure that leaves errno at 0
// still comes back as EIO instead of an empty code that would read as success.
std::error_code da_errno() { return errore_o_eio(errno); }

}  // namespace

// A self-move leaves the descriptor open. Otherwise the held descriptor is closed first, and its
// close error is dropped because this is noexcept. The source is then emptied, so only one object
// ever closes a descriptor.
file_aperto& file_aperto::operator=(file_aperto&& a) noexcept {
  if (this != &a) {
    chiudi();
    fd_ = a.fd_;
    a.fd_ = -1;
  }
  return *this;
}

// fd_ is reset whatever close returns, so a second chiudi, including the destructor's, is a no-op
// that reports no error.
std::error_code file_aperto::chiudi() {
  if (fd_ < 0) return {};
  const int r = ::close(fd_);
  fd_ = -1;
  return r == 0 ? std::error_code() : da_errno();
}

std::error_code errore_o_eio(int numero) {
  return {numero != 0 ? numero : EIO, std::generic_category()};
}

std::error_code crea_esclusivo(const percorso& p, file_aperto& f) {
  errno = 0;
  // O_EXCL with O_CREAT fails with EEXIST on any name already present, and a dangling link is
  // never followed to create its target. The 0666 mode is still narrowed by the process umask.
  const int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return da_errno();
  f = file_aperto(fd);
  return {};
}

apertura apri_lettura(const percorso& p, bool segui, file_aperto& f) {
  apertura a;
  errno = 0;
  // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer. O_NOCTTY keeps a terminal
  // from becoming the controlling one. Without segui, O_NOFOLLOW makes a link as the last
  // component fail.
  const int fd =
      ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (segui ? 0 : O_NOFOLLOW) | O_NOCTTY);
  if (fd < 0) {
    a.errore = da_errno();
    return a;
  }
  // The descriptor is owned from here on, so every early return below closes it and leaves f
  // untouched.
  file_aperto aperto(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    a.errore = da_errno();
    return a;
  }
  // Not an error: errore stays empty and the caller tells this case by regolare alone.
  if (!S_ISREG(st.st_mode)) {
    a.regolare = false;
    return a;
  }
  // A plain file never blocks; the flag is dropped so a read is an ordinary one.
  const int stato = ::fcntl(fd, F_GETFL);
  if (stato != -1) ::fcntl(fd, F_SETFL, stato & ~O_NONBLOCK);
  // st_size is signed; a negative value is taken as 0.
  a.dimensione = st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
  f = std::move(aperto);
  return a;
}

std::error_code leggi(const file_aperto& f, std::span<char> b, size_t& letti) {
  for (;;) {
    errno = 0;
    // A short count is returned as it came; the loop repeats only on EINTR.
    const ssize_t n = ::read(f.fd(), b.data(), b.size());
    if (n >= 0) {
      letti = static_cast<size_t>(n);
      return {};
    }
    if (errno != EINTR) return da_errno();
  }
}

std::error_code scrivi_a(const file_aperto& f, uint64_t offset, std::string_view byte) {
  while (!byte.empty()) {
    errno = 0;
    // pwrite leaves the descriptor's offset alone, so leggi's sequential position is not moved. A
    // return of 0 with bytes left counts as a failure (EIO), which also keeps the loop from
    // spinning.
    const ssize_t n = ::pwrite(f.fd(), byte.data(), byte.size(), static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return da_errno();
    byte.remove_prefix(static_cast<size_t>(n));
    offset += static_cast<uint64_t>(n);
  }
  return {};
}

std::error_code leggi_a(const file_aperto& f, uint64_t offset, std::span<char> byte) {
  while (!byte.empty()) {
    errno = 0;
    const ssize_t n = ::pread(f.fd(), byte.data(), byte.size(), static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    // Reaching the end of file before the span is full returns 0, which becomes EIO: a file
    // shorter than offset plus size fails instead of giving a partial read.
    if (n <= 0) return da_errno();
    byte = byte.subspan(static_cast<size_t>(n));
    offset += static_cast<uint64_t>(n);
  }
  return {};
}

std::error_code tronca(const file_aperto& f, uint64_t dimensione) {
  errno = 0;
  return ::ftruncate(f.fd(), static_cast<off_t>(dimensione)) == 0 ? std::error_code() : da_errno();
}

std::error_code sincronizza(const file_aperto& f) {
  errno = 0;
  return ::fsync(f.fd()) == 0 ? std::error_code() : da_errno();
}

void avvia_scrittura(const file_aperto& f) {
#ifdef SYNC_FILE_RANGE_WRITE
  ::sync_file_range(f.fd(), 0, 0, SYNC_FILE_RANGE_WRITE);  // 0, 0: the whole file
#else
  (void)f;
#endif
}

std::error_code sincronizza_cartella(const percorso& cartella) {
  errno = 0;
  // An empty path stands for the current folder, as the parent_path of a bare name such as "a.txt"
  // is empty.
  const int fd = ::open(cartella.empty() ? "." : cartella.c_str(),
                        O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return da_errno();
  file_aperto c(fd);
  // Some file systems cannot sync a folder and say so: nothing more to do.
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) return da_errno();
  return {};
}

std::error_code rinomina(const percorso& da, const percorso& a) {
  errno = 0;
  return ::rename(da.c_str(), a.c_str()) == 0 ? std::error_code() : da_errno();
}

std::error_code collega(const percorso& esistente, const percorso& nuovo) {
  errno = 0;
  return ::link(esistente.c_str(), nuovo.c_str()) == 0 ? std::error_code() : da_errno();
}

std::error_code rimuovi(const percorso& p) {
  errno = 0;
  return ::unlink(p.c_str()) == 0 ? std::error_code() : da_errno();
}

voce voce_di(const percorso& p) {
  struct stat st {};
  // Any lstat failure, not only a missing name (a denied search, for instance), reads as assente.
  if (::lstat(p.c_str(), &st) != 0) return voce::assente;
  if (S_ISREG(st.st_mode)) return voce::file;
  if (S_ISLNK(st.st_mode)) return voce::collegamento;
  return voce::altro;
}

bool stesso_file(const percorso& a, const percorso& b) {
  struct stat sa {};
  struct stat sb {};
  // lstat does not follow links, so a link and its target count as different files. Both names
  // must exist and match on device and inode; otherwise the answer is false.
  return ::lstat(a.c_str(), &sa) == 0 && ::lstat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

std::error_code cartella_eseguibile(percorso& cartella, std::string& chiamata) {
  chiamata = "/proc/self/exe";
  std::error_code ec;
  // chiamata names what was queried, so a caller can report it together with the error.
  const percorso eseguibile = std::filesystem::read_symlink(chiamata, ec);
  if (!ec) cartella = eseguibile.parent_path();
  return ec;
}

// prima_ is raw storage, so the header needs no signal headers; this assert keeps sigset_t within
// its 128 bytes.
static_assert(sizeof(sigset_t) <= 128);

segnali_trattenuti::segnali_trattenuti() {
  sigset_t s;
  sigemptyset(&s);
  sigaddset(&s, SIGINT);
  sigaddset(&s, SIGTERM);
  sigaddset(&s, SIGHUP);
  sigset_t prima;
  // Only the calling thread's mask changes, and the earlier mask is saved for the destructor. If
  // the call fails, trattenuti_ stays false and the destructor restores nothing.
  if (pthread_sigmask(SIG_BLOCK, &s, &prima) == 0) {
    std::memcpy(prima_, &prima, sizeof prima);
    trattenuti_ = true;
  }
}

segnali_trattenuti::~segnali_trattenuti() {
  if (!trattenuti_) return;
  sigset_t prima;
  std::memcpy(&prima, prima_, sizeof prima);
  // A request that came meanwhile is delivered here, with the set whole.
  pthread_sigmask(SIG_SETMASK, &prima, nullptr);
}

}  // namespace scenario::file_sistema
