/*
 * Converts between file URIs and local paths with a hand-written percent codec. Decoding turns
 * each %XY with two hex digits into its byte and copies anything else as it is. Encoding keeps
 * only letters, digits and "-_.~" and escapes every other byte in uppercase hex.
 */
#include "lsp/uri_file.h"

namespace scenario {

namespace {

int cifra_esadecimale(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string decodifica(std::string_view t) {
  std::string r;
  for (size_t i = 0; i < t.size(); ++i) {
    // The escape needs both digits present; a '%' near the end, or one followed by non-hex
    // characters, is copied literally.
    if (t[i] == '%' && i + 2 < t.size()) {
      const int a = cifra_esadecimale(t[i + 1]);
      const int b = cifra_esadecimale(t[i + 2]);
      if (a >= 0 && b >= 0) {
        r.push_back(static_cast<char>(a * 16 + b));
        i += 2;
        continue;
      }
    }
    r.push_back(t[i]);
  }
  return r;
}

// Bytes a path segment may hold unescaped; everything else is escaped.
bool libero(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

std::string codifica(std::string_view t) {
  static constexpr char cifre[] = "0123456789ABCDEF";
  std::string r;
  for (const char ch : t) {
    const auto c = static_cast<unsigned char>(ch);
    if (libero(c)) {
      r.push_back(ch);
    } else {
      r.push_back('%');
      // High nibble, then low nibble. Example: a space (0x20) becomes "%20" and '/' becomes "%2F".
      r.push_back(cifre[c >> 4]);
      r.push_back(cifre[c & 15]);
    }
  }
  return r;
}

}  // namespace

std::optional<std::string> percorso_da_uri(std::string_view uri) {
  constexpr std::string_view schema = "file://";
  if (uri.substr(0, schema.size()) != schema) return std::nullopt;
  std::string_view resto = uri.substr(schema.size());
  // A host ("file://server/share") is not followed; only local paths are.
  if (resto.empty() || resto.front() != '/') return std::nullopt;
  // The query and fragment are cut before decoding, so an escaped "%23" stays part of the name.
  const size_t fine = resto.find_first_of("?#");
  std::string p = decodifica(resto.substr(0, fine));
  // "/C:/dir" is the drive path "C:/dir".
  if (p.size() >= 3 && p[0] == '/' && p[2] == ':' &&
      ((p[1] >= 'A' && p[1] <= 'Z') || (p[1] >= 'a' && p[1] <= 'z'))) {
    p.erase(0, 1);
  }
  // A path holding a decoded NUL byte ("%00") is refused.
  if (p.find('\0') != std::string::npos) return std::nullopt;
  return p;
}

std::string uri_accanto(std::string_view uri, std::string_view nome) {
  const size_t barra = uri.rfind('/');
  const std::string_view cartella = barra == std::string_view::npos ? "" : uri.substr(0, barra + 1);
  return std::string(cartella) + codifica(nome);
}

std::string nome_da_uri(std::string_view uri) {
  uri = uri.substr(0, uri.find_first_of("?#"));
  const size_t barra = uri.rfind('/');
  return decodifica(barra == std::string_view::npos ? uri : uri.substr(barra + 1));
}

}  // namespace scenario
