#include "lsp/cartelle_sorgenti.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace scenario {

namespace fs = std::filesystem;

namespace {

// Editors send UTF-8; a path built from char would be the ANSI code page on Windows.
fs::path da_utf8(const std::string& t) {
  return fs::path(std::u8string(reinterpret_cast<const char8_t*>(t.data()), t.size()));
}

std::string in_utf8(const fs::path& p) {
  const std::u8string u = p.u8string();
  return std::string(u.begin(), u.end());
}

}  // namespace

std::vector<std::string> cartelle_reali::elenca(const std::string& cartella) {
  std::vector<std::string> nomi;
  std::error_code ec;
  fs::directory_iterator it(da_utf8(cartella), ec);
  // A folder of a million files is no folder of sources: the listing stops.
  constexpr size_t massimo = 100000;
  for (; !ec && it != fs::directory_iterator() && nomi.size() < massimo; it.increment(ec)) {
    std::error_code e;
    if (it->is_regular_file(e)) nomi.push_back(in_utf8(it->path().filename()));
  }
  std::sort(nomi.begin(), nomi.end());
  return nomi;
}

std::optional<std::string> cartelle_reali::leggi(const std::string& percorso, uint64_t massimo) {
  const fs::path p = da_utf8(percorso);
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return std::nullopt;
  const uintmax_t dimensione = fs::file_size(p, ec);
  if (ec || dimensione > massimo) return std::nullopt;
  std::ifstream f(p, std::ios::binary);
  if (!f) return std::nullopt;
  std::string t(static_cast<size_t>(dimensione), '\0');
  f.read(t.data(), static_cast<std::streamsize>(t.size()));
  t.resize(static_cast<size_t>(f.gcount()));
  return t;
}

bool cartelle_reali::esiste(const std::string& percorso) {
  std::error_code ec;
  return fs::is_regular_file(da_utf8(percorso), ec);
}

}  // namespace scenario
