// What both platforms share of the page's server: the page's path in the
// address. (The server: servitore_pagina_posix.cpp; Windows refuses --serve,
// servitore_pagina_win32.cpp.)
#include "driver/servitore_pagina.h"

namespace scenario {

std::string percorso_codificato(const std::string& nome) {
  static constexpr char cifre[] = "0123456789ABCDEF";
  std::string r = "/";
  for (const char c : nome) {
    const auto b = static_cast<unsigned char>(c);
    const bool libero = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
                        (b >= '0' && b <= '9') || b == '-' || b == '.' || b == '_' || b == '~';
    if (libero) {
      r += c;
    } else {
      r += '%';
      r += cifre[b >> 4];
      r += cifre[b & 15];
    }
  }
  return r;
}

}  // namespace scenario
