/*
 * Reads one framed message per leggi call. riga_intestazione pulls header lines byte by byte, and
 * leggi scans them for Content-Length before reading, skipping or refusing the body. When a valid
 * length is found its body is consumed as well, read or skipped, so the next call starts at the
 * next header. After a bad header block, no body bytes are consumed.
 */
#include "lsp/lettore_messaggi.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

namespace scenario {

namespace {

// Bytes kept per header line; the rest of a longer line is still consumed up to its newline.
constexpr size_t lunghezza_massima_riga = 1024;
// Header blocks have a line or two; more is a stream that is not ours.
constexpr int righe_massime = 32;

// ASCII case-insensitive equality: only A to Z are lowered (+32), so "CONTENT-LENGTH" matches
// "content-length".
bool stesso_nome(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto m = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (m(a[i]) != m(b[i])) return false;
  }
  return true;
}

std::string_view senza_spazi(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

}  // namespace

bool lettore_messaggi::riga_intestazione(std::string& riga) {
  riga.clear();
  for (;;) {
    const int c = in_.get();
    // End of stream reports false even in the middle of a line, and the partial line is dropped.
    if (c == std::char_traits<char>::eof()) return false;
    if (c == '\n') break;
    if (riga.size() < lunghezza_massima_riga) riga.push_back(static_cast<char>(c));
  }
  if (!riga.empty() && riga.back() == '\r') riga.pop_back();
  return true;
}

lettura_messaggio lettore_messaggi::leggi() {
  std::string riga;
  // Blank lines between messages are tolerated.
  do {
    if (!riga_intestazione(riga)) return {};
  } while (riga.empty());
  std::optional<size_t> lunghezza;
  bool valida = true;
  // Lines are consumed up to the blank one even after the block turns invalid, and a later
  // Content-Length overrides an earlier one.
  for (int n = 0; !riga.empty(); ++n) {
    const size_t due_punti = riga.find(':');
    if (n >= righe_massime || due_punti == std::string::npos) {
      valida = false;
    } else if (stesso_nome(senza_spazi(std::string_view(riga).substr(0, due_punti)),
                           "content-length")) {
      const std::string_view v = senza_spazi(std::string_view(riga).substr(due_punti + 1));
      size_t x = 0;
      const auto [fine, errore] = std::from_chars(v.data(), v.data() + v.size(), x);
      // Signs, trailing text and values above size_t fail: in "12x" the parse stops at x, which
      // misses the end check.
      if (errore != std::errc() || fine != v.data() + v.size() || v.empty()) {
        valida = false;
      } else {
        lunghezza = x;
      }
    }
    if (!riga_intestazione(riga)) return {};
  }
  if (!valida || !lunghezza) return {tipo_lettura::intestazione_errata, {}, 0};
  if (*lunghezza > massimo_) {
    // Skipped in pieces: the stream stays framed, nothing of it is held.
    std::vector<char> pezzo(64 * 1024);
    size_t resto = *lunghezza;
    while (resto > 0) {
      const size_t n = std::min(resto, pezzo.size());
      in_.read(pezzo.data(), static_cast<std::streamsize>(n));
      // A stream ending inside the body returns fine, and what was read of it is dropped.
      if (static_cast<size_t>(in_.gcount()) != n) return {};
      resto -= n;
    }
    return {tipo_lettura::troppo_grande, {}, *lunghezza};
  }
  lettura_messaggio m{tipo_lettura::messaggio, std::string(*lunghezza, '\0'), *lunghezza};
  in_.read(m.corpo.data(), static_cast<std::streamsize>(*lunghezza));
  if (static_cast<size_t>(in_.gcount()) != *lunghezza) return {};
  return m;
}

}  // namespace scenario
