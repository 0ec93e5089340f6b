/*
 * Walks a PBF file's blob framing, over a buffer in memory or over a stream, reading each blob's
 * length prefix and header and skipping the blob itself. Both public overloads give the same
 * walker two callbacks: one reads the next n bytes and one skips n. The framing logic therefore
 * exists once. The walk ends with none at the end of the data or on any framing it cannot follow,
 * leaving those cases to libosmium. It returns a reason only when a header has no type.
 */
#include "importa/blocchi_pbf.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <protozero/pbf_reader.hpp>
#include <vector>

namespace scenario::importa {

namespace {

// libosmium's own bound on a BlobHeader; past it, libosmium refuses the file.
constexpr uint32_t intestazione_massima = 64 * 1024;

// `tipo` records only whether field 1 was present and not empty. `dimensione` is field 3, or 0
// when the header lacks it.
struct intestazione {
  bool tipo = false;
  int32_t dimensione = 0;
};

// The header's two fields; none when protozero cannot read it (libosmium
// will say why).
std::optional<intestazione> leggi_intestazione(std::string_view byte) {
  try {
    protozero::pbf_reader h{byte.data(), byte.size()};
    intestazione r;
    while (h.next()) {
      if (h.tag() == 1 && h.wire_type() == protozero::pbf_wire_type::length_delimited) {
        // A type field that is present but empty counts the same as an absent one.
        r.tipo = !h.get_view().empty();
      } else if (h.tag() == 3 && h.wire_type() == protozero::pbf_wire_type::varint) {
        r.dimensione = h.get_int32();
      } else {
        h.skip();
      }
    }
    return r;
  } catch (const std::exception&) {
    // protozero throws on malformed varints or lengths, and the walk then stops without a reason
    // of its own.
    return std::nullopt;
  }
}

// Walks the blobs through `leggi(n)` (the next n bytes, fewer at the end)
// and `salta(n)` (false past the end).
template <typename lettore, typename saltatore>
std::optional<std::string> cammina(lettore leggi, saltatore salta) {
  for (;;) {
    const std::string lunghezza = leggi(4);
    if (lunghezza.size() < 4) return std::nullopt;
    uint32_t n = 0;
    // Big-endian assembly: the bytes 00 00 01 0D give n = 269.
    for (const char c : lunghezza) n = (n << 8) | static_cast<unsigned char>(c);
    if (n > intestazione_massima) return std::nullopt;
    const std::string byte = leggi(n);
    if (byte.size() < n) return std::nullopt;
    const std::optional<intestazione> h = leggi_intestazione(byte);
    // A size of zero or less stops the walk here. This also keeps the cast to uint32_t below from
    // wrapping a negative size.
    if (!h || h->dimensione <= 0) return std::nullopt;
    if (!h->tipo) return "blocco PBF senza tipo";
    // A blob that ends exactly at the end of the data also returns false, so a well-framed file
    // finishes with none.
    if (!salta(static_cast<uint32_t>(h->dimensione))) return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> blocchi_pbf_senza_tipo(std::string_view dati) {
  size_t a = 0;
  return cammina(
      [&](uint32_t n) {
        // `substr` clamps to what remains, so the result can be shorter than n, and `a` advances
        // by what was actually taken. `a` never passes the end.
        const std::string_view r = dati.substr(a, n);
        a += r.size();
        return std::string(r);
      },
      [&](uint32_t n) {
        // Comparing against what remains, rather than `a + n` against the size, cannot overflow.
        if (n > dati.size() - a) return false;
        a += n;
        return true;
      });
}

std::optional<std::string> blocchi_pbf_senza_tipo(std::istream& in) {
  return cammina(
      [&](uint32_t n) {
        std::string r(n, '\0');
        in.read(r.data(), static_cast<std::streamsize>(n));
        // `gcount` is the number of bytes actually read. A read that stops at the end of the
        // stream shrinks the string, and the walker sees fewer bytes than it asked for.
        r.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
        return r;
      },
      [&](uint32_t n) {
        in.seekg(static_cast<std::streamoff>(n), std::ios::cur);
        // Seeking past the end can succeed on a file stream, so `peek` checks that a byte follows.
        // At the exact end this returns false, which ends the walk.
        return static_cast<bool>(in) && in.peek() != std::char_traits<char>::eof();
      });
}

}  // namespace scenario::importa
