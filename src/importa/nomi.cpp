#include "importa/nomi.h"

#include <algorithm>
#include <vector>

namespace scenario::importa {

namespace {

// Base letters of U+00C0..U+00FF and U+0100..U+017F ('x', '/': none).
constexpr std::string_view latino1 =
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
constexpr std::string_view latino_esteso =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiJjJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSs"
    "SsSs"
    "TtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";

struct lettera {
  char base = '?';         // '\0': a byte to drop
  bool accentata = false;  // a vowel with a grave or acute accent
};

// One character from `t` at `i` (UTF-8; a stray byte is one unknown character).
lettera leggi(std::string_view t, size_t& i) {
  const auto b = static_cast<unsigned char>(t[i]);
  if (b < 0x80) {
    ++i;
    return {b < 0x20 || b == 0x7f ? '\0' : static_cast<char>(b), false};
  }
  size_t n = b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : b >= 0xc0 ? 2 : 1;
  if (i + n > t.size()) n = 1;
  unsigned cp = 0;
  if (n == 2) cp = ((b & 0x1fu) << 6) | (static_cast<unsigned char>(t[i + 1]) & 0x3fu);
  for (size_t k = 1; k < n; ++k) {
    if ((static_cast<unsigned char>(t[i + k]) & 0xc0u) != 0x80u) {
      n = 1;
      cp = 0;
    }
  }
  i += n;
  if (cp >= 0xc0 && cp <= 0xff) {
    const char c = latino1[cp - 0xc0];
    if (c == 'x' || c == '/') return {'?', false};
    const unsigned r = cp & 0x1fu;  // the accent within its letter's run
    const bool vocale = std::string_view("AEIOUaeiou").find(c) != std::string_view::npos;
    // Grave and acute: à á è é ì í ò ó ù ú (and capitals).
    const bool grave_acuto = (c == 'A' || c == 'a')   ? (r == 0 || r == 1)
                             : (c == 'E' || c == 'e') ? (r == 8 || r == 9)
                             : (c == 'I' || c == 'i') ? (r == 12 || r == 13)
                             : (c == 'O' || c == 'o') ? (r == 18 || r == 19)
                             : (c == 'U' || c == 'u') ? (r == 25 || r == 26)
                                                      : false;
    return {c, vocale && grave_acuto};
  }
  if (cp >= 0x100 && cp < 0x180) return {latino_esteso[cp - 0x100], false};
  return {'?', false};
}

}  // namespace

std::string nome_piegato(std::string_view utf8) {
  std::string r;
  for (size_t i = 0; i < utf8.size();) {
    const lettera l = leggi(utf8, i);
    if (l.base == '\0') continue;
    char c = l.base;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == ' ' && (r.empty() || r.back() == ' ')) continue;
    r += c;
  }
  while (!r.empty() && r.back() == ' ') r.pop_back();
  return r;
}

std::string nome_un_byte(std::string_view utf8) {
  std::string r;
  for (size_t i = 0; i < utf8.size();) {
    const lettera l = leggi(utf8, i);
    char c = l.base;
    // A comma would end the field, a quote would open one.
    if (c == ',' || c == ';') c = ' ';
    if (c == '\0' || c == '"') continue;
    if (c == ' ' && (r.empty() || r.back() == ' ')) continue;
    r += c;
    if (l.accentata) r += '\'';
  }
  while (!r.empty() && r.back() == ' ') r.pop_back();
  return r.empty() ? std::string("?") : r;
}

size_t distanza_nomi(std::string_view a, std::string_view b) {
  std::vector<size_t> riga(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) riga[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonale = riga[0];
    riga[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t sopra = riga[j];
      riga[j] =
          std::min({riga[j] + 1, riga[j - 1] + 1, diagonale + (a[i - 1] != b[j - 1] ? 1u : 0u)});
      diagonale = sopra;
    }
  }
  return riga[b.size()];
}

}  // namespace scenario::importa
