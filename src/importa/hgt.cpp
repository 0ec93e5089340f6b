/*
 * Parses an SRTM tile from its file name and raw bytes, then answers heights by bilinear
 * interpolation. leggi takes the south-west corner from the name and the side length from the byte
 * count, and decodes each big-endian byte pair into a signed sample. quota maps a place to a
 * fractional column and row measured from the north-west corner, then blends the four samples
 * around it.
 */
#include "importa/hgt.h"

#include <cmath>

namespace scenario::importa {

namespace {

// "N45E007" (either case) at the start of the file's own name.
bool angolo_da_nome(std::string_view nome, int& lat, int& lon) {
  // Only the part after the last `/` or `\` is parsed, so any directory is accepted.
  const size_t barra = nome.find_last_of("/\\");
  if (barra != std::string_view::npos) nome.remove_prefix(barra + 1);
  if (nome.size() < 7) return false;
  const auto cifre = [&nome](size_t da, size_t n, int& v) {
    v = 0;
    for (size_t i = da; i < da + n; ++i) {
      if (nome[i] < '0' || nome[i] > '9') return false;
      v = v * 10 + (nome[i] - '0');
    }
    return true;
  };
  // `| 0x20` lowercases ASCII letters, so `N` and `n` are alike. Digits and other characters map
  // to values that fail the test below.
  const char ns = static_cast<char>(nome[0] | 0x20), ew = static_cast<char>(nome[3] | 0x20);
  if ((ns != 'n' && ns != 's') || (ew != 'e' && ew != 'w')) return false;
  // Example: "s12w045.hgt" gives lat 12 and lon 45, which the sign steps below turn into -12 and
  // -45.
  if (!cifre(1, 2, lat) || !cifre(4, 3, lon) || lat > 89 || lon > 180) return false;
  if (ns == 's') lat = -lat;
  if (ew == 'w') lon = -lon;
  return true;
}

}  // namespace

std::optional<tessera_hgt> tessera_hgt::leggi(std::string_view nome, std::string_view byte,
                                              std::string& errore) {
  tessera_hgt t;
  if (!angolo_da_nome(nome, t.lat0_, t.lon0_)) {
    errore = std::string(nome) + ": il nome di un file di quota e' come N45E007.hgt";
    return std::nullopt;
  }
  // 2 × 1201 × 1201 = 2884802 bytes, and 2 × 3601 × 3601 = 25934402 bytes. No other size is
  // accepted.
  if (byte.size() == size_t{2} * 1201 * 1201) {
    t.lato_ = 1201;
  } else if (byte.size() == size_t{2} * 3601 * 3601) {
    t.lato_ = 3601;
  } else {
    errore = std::string(nome) + ": " + std::to_string(byte.size()) +
             " byte: un file di quota ne ha 2884802 (3\") o 25934402 (1\")";
    return std::nullopt;
  }
  t.campioni_.resize(byte.size() / 2);
  for (size_t i = 0; i < t.campioni_.size(); ++i) {
    const auto alto = static_cast<uint16_t>(static_cast<unsigned char>(byte[2 * i]));
    const auto basso = static_cast<uint16_t>(static_cast<unsigned char>(byte[2 * i + 1]));
    // Example: the bytes FF 38 give 0xFF38, which as a signed sample is -200.
    t.campioni_[i] = static_cast<int16_t>(static_cast<uint16_t>(alto << 8 | basso));
  }
  return t;
}

std::optional<double> tessera_hgt::quota(luogo l) const {
  // n is the number of sample spacings per degree: 1200 for a 3-second tile.
  const double n = lato_ - 1;
  const double x = (l.lon - lon0_) * n;      // columns from the west edge
  const double y = (lat0_ + 1 - l.lat) * n;  // rows from the north edge
  // The negated form also rejects NaN coordinates, since every comparison with NaN is false.
  if (!(x >= 0 && y >= 0 && x <= n && y <= n)) return std::nullopt;
  // Clamping keeps a place on the east or south edge inside a cell. With lato 1201 and x = 1200, c
  // is 1199 and fx is 1, so column 1200 is reached.
  const auto c = std::min(static_cast<int>(x), lato_ - 2);
  const auto r = std::min(static_cast<int>(y), lato_ - 2);
  const double fx = x - c, fy = y - r;
  const auto v = [this](int rr, int cc) {
    return campioni_[static_cast<size_t>(rr) * static_cast<size_t>(lato_) +
                     static_cast<size_t>(cc)];
  };
  const int16_t a = v(r, c), b = v(r, c + 1), d = v(r + 1, c), e = v(r + 1, c + 1);
  // If any of the four corners is a void, the place has no height, rather than a blend with
  // -32768.
  if (a == -32768 || b == -32768 || d == -32768 || e == -32768) return std::nullopt;
  return (a * (1 - fx) + b * fx) * (1 - fy) + (d * (1 - fx) + e * fx) * fy;
}

}  // namespace scenario::importa
