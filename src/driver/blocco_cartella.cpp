#include "driver/blocco_cartella.h"

#ifndef _WIN32

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace scenario {

namespace {

// The number the lock's holder wrote, read through the waiter's own
// descriptor; empty while the holder has not written it yet.
std::string processo_titolare(int fd) {
  for (int prova = 0; prova < 10; ++prova) {
    char b[24] = {};
    const ssize_t n = ::pread(fd, b, sizeof b - 1, 0);
    std::string t(b, n > 0 ? static_cast<size_t>(n) : 0);
    if (!t.empty() && t.back() == '\n') {
      t.pop_back();
      if (!t.empty() && t.find_first_not_of("0123456789") == std::string::npos) return t;
    }
    ::usleep(20000);
  }
  return {};
}

}  // namespace

blocco_cartella::blocco_cartella(const std::filesystem::path& cartella, std::ostream& err)
    : file_(cartella / nome_blocco) {
  bool avvisato = false;
  for (;;) {
    const int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      // A folder nobody may write into needs no turns: the run's first write
      // fails there and names its own file.
      if (errno != EACCES && errno != EROFS && errno != EPERM)
        esito_ = esito_io::fallito(file_.string(), std::strerror(errno));
      return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) {
        esito_ = esito_io::fallito(file_.string(), std::strerror(errno));
        ::close(fd);
        return;
      }
      annuncia_attesa(err, cartella, processo_titolare(fd), avvisato);
      int r = 0;
      while ((r = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
      }
      if (r != 0) {
        esito_ = esito_io::fallito(file_.string(), std::strerror(errno));
        ::close(fd);
        return;
      }
    }
    // The holder before us removed the file it locked: ours must still be
    // the one at the name, else another run may lock that one meanwhile.
    struct stat aperto {};
    struct stat al_nome {};
    if (::fstat(fd, &aperto) == 0 && ::lstat(file_.c_str(), &al_nome) == 0 &&
        aperto.st_dev == al_nome.st_dev && aperto.st_ino == al_nome.st_ino) {
      fd_ = fd;
      const std::string numero = std::to_string(::getpid()) + "\n";
      // Unwritten, the holder is still waited for, only not named.
      const bool scritto =
          ::ftruncate(fd, 0) == 0 &&
          ::pwrite(fd, numero.data(), numero.size(), 0) == static_cast<ssize_t>(numero.size());
      static_cast<void>(scritto);
      return;
    }
    ::close(fd);
  }
}

blocco_cartella::~blocco_cartella() {
  if (fd_ < 0) return;
  ::unlink(file_.c_str());
  ::close(fd_);
}

}  // namespace scenario

#endif  // _WIN32
