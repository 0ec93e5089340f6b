/*
 * Keeps the document's bytes together with a sorted vector of line-start offsets, rebuilt whole
 * after each replacement. Converting between byte offsets and editor positions walks only the one
 * line concerned. Characters are decoded from UTF-8 leniently: a bad lead byte, a bad continuation
 * or a sequence cut off by the line's end counts as one byte and one unit.
 */
#include "lsp/testo_documento.h"

#include <algorithm>

namespace scenario {

namespace {

// Length of the UTF-8 sequence starting with byte b, or 0 when it cannot start one.
size_t lunghezza_sequenza(unsigned char b) {
  if (b < 0x80) return 1;
  // 0xC0 and 0xC1 could only start overlong forms, so they are refused here, like continuation
  // bytes and anything above 0xF4.
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

// The bytes and UTF-16 units of the character at the start of `t`.
std::pair<size_t, size_t> carattere(std::string_view t) {
  // `t` must not be empty; callers pass the rest of a line only while bytes remain.
  const size_t n = lunghezza_sequenza(static_cast<unsigned char>(t[0]));
  if (n <= 1 || n > t.size()) return {1, 1};
  for (size_t i = 1; i < n; ++i) {
    if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80) return {1, 1};
  }
  // A four-byte sequence lies outside the Basic Multilingual Plane and takes a surrogate pair in
  // UTF-16. Example: a three-byte character such as the euro sign gives {3, 1}; a four-byte one
  // gives {4, 2}.
  return {n, n == 4 ? 2 : 1};
}

}  // namespace

testo_documento::testo_documento(std::string testo) : testo_(std::move(testo)) { indicizza(); }

void testo_documento::indicizza() {
  // The compiler's line ends: CR LF, a lone CR or a lone LF.
  inizi_.assign(1, 0);
  for (size_t i = 0; i < testo_.size(); ++i) {
    if (testo_[i] == '\r') {
      // CR LF is one line end; the next line starts after the LF.
      if (i + 1 < testo_.size() && testo_[i + 1] == '\n') ++i;
      inizi_.push_back(i + 1);
    } else if (testo_[i] == '\n') {
      inizi_.push_back(i + 1);
    }
  }
}

std::string_view testo_documento::linea(size_t r) const {
  const size_t da = inizi_[r];
  size_t a = r + 1 < inizi_.size() ? inizi_[r + 1] : testo_.size();
  while (a > da && (testo_[a - 1] == '\n' || testo_[a - 1] == '\r')) --a;
  return std::string_view(testo_).substr(da, a - da);
}

size_t testo_documento::offset(posizione_lsp p, codifica_posizioni c) const {
  // A line past the last one maps to the end of the text.
  if (p.riga >= inizi_.size()) return testo_.size();
  const std::string_view l = linea(p.riga);
  if (c == codifica_posizioni::utf8) return inizi_[p.riga] + std::min(p.carattere, l.size());
  size_t byte = 0;
  size_t unita = 0;
  // The walk stops at the line's end when the count asks for more, and a count landing inside a
  // surrogate pair moves past the whole character. Example: on a line starting with a four-byte
  // character, character 1 gives byte 4.
  while (byte < l.size() && unita < p.carattere) {
    const auto [b, u] = carattere(l.substr(byte));
    byte += b;
    unita += u;
  }
  return inizi_[p.riga] + byte;
}

posizione_lsp testo_documento::posizione(size_t offset, codifica_posizioni c) const {
  offset = std::min(offset, testo_.size());
  // upper_bound finds the first line start past the offset, and the line before it holds the
  // offset; since inizi_[0] is 0, the result is never negative.
  const size_t r =
      static_cast<size_t>(std::upper_bound(inizi_.begin(), inizi_.end(), offset) - inizi_.begin()) -
      1;
  const std::string_view l = linea(r);
  // An offset inside the line-end bytes is clamped to the line's last character.
  const size_t byte = std::min(offset - inizi_[r], l.size());
  if (c == codifica_posizioni::utf8) return {r, byte};
  size_t i = 0;
  size_t unita = 0;
  while (i < byte) {
    const auto [b, u] = carattere(l.substr(i));
    i += b;
    unita += u;
  }
  return {r, unita};
}

posizione_lsp testo_documento::da_riga_colonna(int riga, int colonna, codifica_posizioni c) const {
  if (riga <= 0) return {};
  const size_t r = static_cast<size_t>(riga) - 1;
  if (r >= inizi_.size()) return posizione(testo_.size(), c);
  const size_t col = colonna > 0 ? static_cast<size_t>(colonna) - 1 : 0;
  // A column past the line's end is clamped to it, and column 0 or below counts as the first.
  return posizione(inizi_[r] + std::min(col, linea(r).size()), c);
}

void testo_documento::sostituisci(size_t da, size_t a, std::string_view nuovo) {
  da = std::min(da, testo_.size());
  a = std::clamp(a, da, testo_.size());
  testo_.replace(da, a - da, nuovo);
  // The whole index is rebuilt, so each edit costs time proportional to the whole text.
  indicizza();
}

}  // namespace scenario
