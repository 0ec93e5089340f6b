/*
 * Implements the text primitives the renderers share. `sequenza_utf8` decodes one strict UTF-8
 * sequence, and `percorri_testo` builds on it, so `stampabile` and `stampabile_json` differ only
 * in what they do with printable characters, control characters and stray bytes. `taglio_utf8`
 * cuts on sequence boundaries using the same decoder, and `citato` combines cutting and escaping
 * for a quoted field.
 */
#include "diagnostica/testo.h"

namespace scenario {

size_t sequenza_utf8(std::string_view t, size_t i, char32_t& u) {
  const auto b = [&t](size_t k) { return static_cast<unsigned char>(t[k]); };
  const unsigned char c = b(i);
  size_t n = 0;
  char32_t minimo = 0;
  if (c < 0x80) {
    u = c;
    return 1;
  }
  // Lead bytes 0xC0 and 0xC1 are excluded because they could only start overlong two-byte forms;
  // 0xF5 and above are excluded because they would exceed U+10FFFF.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    u = c & 0x1F;
    minimo = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    u = c & 0x0F;
    minimo = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    u = c & 0x07;
    minimo = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut short by the end of the text is invalid, so its first byte alone is reported as
  // stray.
  if (t.size() - i < n) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    u = (u << 6) | (b(i + k) & 0x3F);
  }
  // For example, E0 80 80 decodes to 0, below the 0x800 minimum, and is rejected as overlong.
  if (u < minimo || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return 0;
  return n;
}

void aggiungi_utf8(std::string& r, char32_t u) {
  if (u < 0x80) {
    r += static_cast<char>(u);
  } else if (u < 0x800) {
    r += static_cast<char>(0xC0 | (u >> 6));
    r += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    r += static_cast<char>(0xE0 | (u >> 12));
    r += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    r += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    r += static_cast<char>(0xF0 | (u >> 18));
    r += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    r += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    r += static_cast<char>(0x80 | (u & 0x3F));
  }
}

std::string esadecimale(unsigned char c) {
  static constexpr char cifre[] = "0123456789ABCDEF";
  return {'\\', 'x', cifre[c >> 4], cifre[c & 15]};
}

std::string stampabile(std::string_view t, tabulazione tab) {
  std::string r;
  r.reserve(t.size());
  const auto byte = [&r](unsigned char c) { r += esadecimale(c); };
  percorri_testo(
      t, [&r](std::string_view s) { r += s; },
      [&](char32_t u, std::string_view s) {
        // Every other control character is written as hex of its bytes: U+0085, encoded C2 85,
        // becomes \xC2\x85.
        if (u == '\t') {
          r += tab == tabulazione::tenuta ? "\t" : "\\t";
          return;
        }
        for (const char c : s) byte(static_cast<unsigned char>(c));
      },
      byte);
  return r;
}

std::string stampabile_json(std::string_view t) {
  static constexpr char cifre[] = "0123456789ABCDEF";
  std::string r = "\"";
  percorri_testo(
      t,
      [&r](std::string_view s) {
        if (s == "\"" || s == "\\") r += '\\';
        r += s;
      },
      [&r](char32_t u, std::string_view) {
        r += "\\u00";
        r += cifre[(u >> 4) & 15];
        r += cifre[u & 15];
      },
      [&r](unsigned char c) {
        // The added backslash escapes the one that `esadecimale` starts with, so the JSON string
        // decodes to the four characters \xNN.
        r += '\\';
        r += esadecimale(c);
      });
  return r + "\"";
}

std::string_view taglio_utf8(std::string_view t, size_t limite) {
  if (t.size() <= limite) return t;
  size_t fine = 0;
  while (fine < t.size()) {
    char32_t u = 0;
    const size_t n = sequenza_utf8(t, fine, u);
    // An invalid byte counts as one byte, so the walk always advances.
    const size_t passo = n == 0 ? 1 : n;
    // With a limit of 4 and the text "ab€" (1+1+3 bytes), the cut stops after "ab" at 2 bytes.
    if (fine + passo > limite) break;
    fine += passo;
  }
  return t.substr(0, fine);
}

std::string citato(std::string_view campo) {
  const std::string_view parte = taglio_utf8(campo, limite_citazione);
  std::string r = "\"";
  r += stampabile(parte);
  // Whether anything was cut is judged on the raw bytes, before escaping.
  if (parte.size() < campo.size()) r += "...";
  return r + "\"";
}

std::string riga_errore(int32_t numero, std::string_view significato, std::string_view dopo) {
  std::string r = "errore " + std::to_string(numero);
  r += dopo;
  // `dopo` goes between the number and the colon.
  if (!significato.empty()) r.append(": ").append(significato);
  return r;
}

}  // namespace scenario
