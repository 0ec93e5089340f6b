// Windows: CRT descriptors over CreateFileW handles, so an open can refuse
// a reparse point and ask the handle what it opened; MoveFileExW with
// write-through for renames. A folder's entries need no sync of their own.
// (POSIX: file_sistema_posix.cpp.)
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

#include "driver/file_sistema.h"

namespace scenario::file_sistema {

namespace {

std::error_code da_errno() { return errore_o_eio(errno); }

// Win32 codes go into system_category, unlike da_errno's generic_category. A last-error of 0
// becomes ERROR_GEN_FAILURE so a failure never reads as success.
std::error_code da_sistema() {
  const DWORD c = GetLastError();
  return {static_cast<int>(c != 0 ? c : ERROR_GEN_FAILURE), std::system_category()};
}

}  // namespace

// The same move as on POSIX: the held descriptor is closed, then ownership passes and the source
// is emptied.
file_aperto& file_aperto::operator=(file_aperto&& a) noexcept {
  if (this != &a) {
    chiudi();
    fd_ = a.fd_;
    a.fd_ = -1;
  }
  return *this;
}

// For a descriptor made by _open_osfhandle, _close also closes the underlying handle.
std::error_code file_aperto::chiudi() {
  if (fd_ < 0) return {};
  const int r = _close(fd_);
  fd_ = -1;
  return r == 0 ? std::error_code() : da_errno();
}

std::error_code errore_o_eio(int numero) {
  return {numero != 0 ? numero : EIO, std::generic_category()};
}

std::error_code crea_esclusivo(const percorso& p, file_aperto& f) {
  int fd = -1;
  errno = 0;
  // _O_EXCL with _O_CREAT is CREATE_NEW: an existing name, link or not, fails.
  const int e = _wsopen_s(&fd, p.c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                          _SH_DENYNO, _S_IREAD | _S_IWRITE);
  // _wsopen_s returns its errno value directly; a zero result with no descriptor still becomes
  // EIO.
  if (e != 0 || fd < 0) return errore_o_eio(e);
  f = file_aperto(fd);
  return {};
}

apertura apri_lettura(const percorso& p, bool segui, file_aperto& f) {
  apertura a;
  // No open of a file in a folder blocks here; the handle is asked what it
  // is, so a directory, a device or (unfollowed) a link is refused.
  HANDLE h =
      CreateFileW(p.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS |
                      (segui ? 0 : FILE_FLAG_OPEN_REPARSE_POINT),
                  nullptr);
  // Not-found and access-denied are mapped to generic ENOENT and EACCES, so callers can compare
  // them with the POSIX results; every other code stays a system code.
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD c = GetLastError();
    if (c == ERROR_FILE_NOT_FOUND || c == ERROR_PATH_NOT_FOUND)
      a.errore = std::error_code(ENOENT, std::generic_category());
    else if (c == ERROR_ACCESS_DENIED)
      a.errore = std::error_code(EACCES, std::generic_category());
    else
      a.errore = da_sistema();
    return a;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  // GetFileType excludes pipes and consoles. FILE_FLAG_BACKUP_SEMANTICS lets a directory open, so
  // the attribute test refuses it here, together with a reparse point opened without being
  // followed.
  const bool disco = GetFileType(h) == FILE_TYPE_DISK;
  if (!disco || !GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    CloseHandle(h);
    a.regolare = false;
    return a;
  }
  // On success the CRT descriptor owns the handle. On failure the handle is still ours, hence the
  // CloseHandle.
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(h);
    a.errore = da_errno();
    return a;
  }
  f = file_aperto(fd);
  // The size is joined from its two 32-bit halves: high 1 and low 16 give 4294967312.
  a.dimensione = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  return a;
}

std::error_code leggi(const file_aperto& f, std::span<char> b, size_t& letti) {
  // _read takes an unsigned count and returns an int, so one call asks for at most 2^30 bytes; a
  // larger span simply gets a short count.
  const unsigned int quanto = b.size() > 1u << 30 ? 1u << 30 : static_cast<unsigned int>(b.size());
  errno = 0;
  const int n = _read(f.fd(), b.data(), quanto);
  if (n < 0) return da_errno();
  letti = static_cast<size_t>(n);
  return {};
}

std::error_code scrivi_a(const file_aperto& f, uint64_t offset, std::string_view byte) {
  errno = 0;
  // Here the descriptor's position does move, so a later leggi on the same descriptor continues
  // right after the bytes written.
  if (_lseeki64(f.fd(), static_cast<long long>(offset), SEEK_SET) < 0) return da_errno();
  while (!byte.empty()) {
    const unsigned int quanto =
        byte.size() > 1u << 30 ? 1u << 30 : static_cast<unsigned int>(byte.size());
    errno = 0;
    const int n = _write(f.fd(), byte.data(), quanto);
    // A write of zero bytes with some still left counts as a failure.
    if (n <= 0) return da_errno();
    byte.remove_prefix(static_cast<size_t>(n));
  }
  return {};
}

std::error_code leggi_a(const file_aperto& f, uint64_t offset, std::span<char> byte) {
  errno = 0;
  if (_lseeki64(f.fd(), static_cast<long long>(offset), SEEK_SET) < 0) return da_errno();
  while (!byte.empty()) {
    size_t n = 0;
    if (std::error_code e = leggi(f, byte, n)) return e;
    // The end of file before the span is full is EIO, as on POSIX.
    if (n == 0) return errore_o_eio(EIO);
    byte = byte.subspan(n);
  }
  return {};
}

std::error_code tronca(const file_aperto& f, uint64_t dimensione) {
  // _chsize_s returns an errno value; it cuts the file, or extends it with zero bytes.
  const int e = _chsize_s(f.fd(), static_cast<long long>(dimensione));
  return e == 0 ? std::error_code() : errore_o_eio(e);
}

std::error_code sincronizza(const file_aperto& f) {
  errno = 0;
  // _commit flushes the descriptor's file to the device.
  return _commit(f.fd()) == 0 ? std::error_code() : da_errno();
}

// Windows gets no early-write hint; sincronizza does all the work.
void avvia_scrittura(const file_aperto&) {}

// Always succeeds: the header counts Windows among the systems that make folder entries durable
// themselves.
std::error_code sincronizza_cartella(const percorso&) { return {}; }

std::error_code rinomina(const percorso& da, const percorso& a) {
  // An existing a is replaced, and MOVEFILE_WRITE_THROUGH returns only after the move has been
  // flushed.
  if (MoveFileExW(da.c_str(), a.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return {};
  return da_sistema();
}

std::error_code collega(const percorso& esistente, const percorso& nuovo) {
  // CreateHardLinkW takes the new name first, the reverse of POSIX link.
  if (CreateHardLinkW(nuovo.c_str(), esistente.c_str(), nullptr)) return {};
  const DWORD c = GetLastError();
  // A taken name becomes file_exists, the same condition POSIX reports as EEXIST.
  if (c == ERROR_ALREADY_EXISTS || c == ERROR_FILE_EXISTS)
    return std::make_error_code(std::errc::file_exists);
  return da_sistema();
}

std::error_code rimuovi(const percorso& p) {
  errno = 0;
  // _wremove fails on a directory, as the header requires.
  return _wremove(p.c_str()) == 0 ? std::error_code() : da_errno();
}

voce voce_di(const percorso& p) {
  const DWORD a = GetFileAttributesW(p.c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return voce::assente;
  // Reparse is tested before directory, so a junction or a directory link reads as collegamento.
  if ((a & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return voce::collegamento;
  if ((a & FILE_ATTRIBUTE_DIRECTORY) != 0) return voce::altro;
  return voce::file;
}

bool stesso_file(const percorso& a, const percorso& b) {
  std::error_code ec;
  // An error from either name, such as a missing file, reads as not the same file.
  return std::filesystem::equivalent(a, b, ec);
}

std::error_code cartella_eseguibile(percorso& cartella, std::string& chiamata) {
  chiamata = "GetModuleFileNameW";
  std::wstring nome(MAX_PATH, L'\0');
  for (;;) {
    // A result equal to the buffer size means the name was cut, so the buffer doubles (260, 520,
    // ...) and the call repeats.
    const DWORD n = GetModuleFileNameW(nullptr, nome.data(), static_cast<DWORD>(nome.size()));
    if (n == 0) return da_sistema();
    if (n < nome.size()) {
      nome.resize(n);
      break;
    }
    nome.resize(nome.size() * 2);
  }
  cartella = percorso(nome).parent_path();
  return {};
}

// Nothing is held on Windows, so both members stay unused.
segnali_trattenuti::segnali_trattenuti() = default;
segnali_trattenuti::~segnali_trattenuti() = default;

}  // namespace scenario::file_sistema
