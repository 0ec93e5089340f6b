/*
 * Writes the column-ordered plan file in one pass over its points. Each point's first value goes
 * to a stream from offset 0, and its second to a stream from inizio1_, the expected end of column
 * 0. When column 0 would cross inizio1_, sposta_colonna1 shifts column 1 up. chiudi then pads the
 * points not given with empty values, sets column 1 right after column 0, flushes both streams and
 * cuts the draft.
 */
#include "compiler/scrittore_piano.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace scenario {

// Example: fine = 10 gives interi 2 (points 0 and 1), doppi 7 (points 2 to 8) and vuoti 2 (points
// 9 and 10); fine = 1 gives just the two integers.
uint64_t colonna_prevista(int32_t fine) {
  if (fine < 0) return 0;
  const int64_t interi = std::min<int64_t>(fine, 1) + 1;
  const int64_t doppi = std::max<int64_t>(0, int64_t{fine} - 3);
  const int64_t vuoti = int64_t{fine} + 1 - interi - doppi;
  return static_cast<uint64_t>(interi) * byte_valore(tipo_valore::intero) +
         static_cast<uint64_t>(doppi) * byte_valore(tipo_valore::doppio) +
         static_cast<uint64_t>(vuoti) * byte_valore(tipo_valore::vuoto);
}

scrittore_piano::scrittore_piano(bozza& b, int32_t fine, uint64_t colonna0, size_t capienza)
    : bozza_(b),
      fine_(fine),
      inizio1_(colonna0),
      colonne_{flusso(b, 0, capienza), flusso(b, colonna0, capienza)},
      capienza_(capienza) {}

// Column 1 so far lies at [inizio1_, inizio1_ + n) of the draft (its buffer
// aside): copied piece by piece to `nuovo`, from the end when moving up, so no
// piece is overwritten before it is read.
void scrittore_piano::sposta_colonna1(uint64_t nuovo) {
  const uint64_t n = colonne_[1].prossimo() - inizio1_;
  std::vector<char> pezzo(capienza_);
  for (uint64_t fatti = 0; fatti < n;) {
    const uint64_t k = std::min<uint64_t>(pezzo.size(), n - fatti);
    // Moving up, pieces come from the tail: with n = 150, a 64-byte buffer and a shift from 100 to
    // 120, the first piece read is [186, 250), written to [206, 270). A failed read or write ends
    // the copy, and the offsets move anyway.
    const uint64_t da = nuovo > inizio1_ ? n - fatti - k : fatti;
    std::span<char> p(pezzo.data(), k);
    if (!bozza_.leggi(inizio1_ + da, p) || !bozza_.scrivi(nuovo + da, {p.data(), p.size()})) break;
    fatti += k;
  }
  inizio1_ = nuovo;
  colonne_[1].riposiziona(nuovo + n);
}

namespace {

// Records of one coordinate of `punti` into column `c`, a buffer at a time.
template <double punto_piano::*coordinata>
void scrivi_doppi(flusso& c, std::span<const punto_piano> punti) {
  constexpr size_t passo = byte_valore(tipo_valore::doppio);
  constexpr auto etichetta = static_cast<uint16_t>(tipo_valore::doppio);
  while (!punti.empty()) {
    // A buffer with less than one record free is flushed first, so each record is encoded whole in
    // place.
    if (c.libero().size() < passo) c.svuota();
    std::span<char> spazio = c.libero();
    const size_t n = std::min(punti.size(), spazio.size() / passo);
    char* p = spazio.data();
    for (size_t i = 0; i < n; ++i, p += passo) {
      codifica_le(p, etichetta);
      codifica_le(p + 2, std::bit_cast<uint64_t>(punti[i].*coordinata));
    }
    c.occupa(n * passo);
    punti = punti.subspan(n);
  }
}

}  // namespace

size_t scrittore_piano::aggiungi_doppi(std::span<const punto_piano> punti) {
  constexpr uint64_t passo = byte_valore(tipo_valore::doppio);
  size_t fatti = 0;
  while (fatti < punti.size() && punti_ <= fine_) {
    // n stops at the plan's last point, so a longer span is cut short and its tail is left
    // untaken.
    const size_t n = std::min(punti.size() - fatti, static_cast<size_t>(fine_ - punti_) + 1);
    // Column 0 would run into column 1 within the run: point by point, so
    // column 1 moves exactly as it would for single points.
    if (colonne_[0].posizione() + n * passo > inizio1_) {
      const punto_piano& q = punti[fatti];
      aggiungi({tipo_valore::doppio, q.x}, {tipo_valore::doppio, q.y});
      ++fatti;
      continue;
    }
    const std::span<const punto_piano> corsa = punti.subspan(fatti, n);
    scrivi_doppi<&punto_piano::x>(colonne_[0], corsa);
    scrivi_doppi<&punto_piano::y>(colonne_[1], corsa);
    punti_ += static_cast<int32_t>(n);
    fatti += n;
  }
  return fatti;
}

bool scrittore_piano::chiudi() {
  // fine0 is column 0's end once the missing points are added at 2 bytes each; column 1 moves down
  // or up to start there.
  const uint64_t restano = static_cast<uint64_t>(std::max(0, fine_ + 1 - punti_));
  const uint64_t fine0 = colonne_[0].posizione() + 2 * restano;
  if (fine0 != inizio1_) sposta_colonna1(fine0);
  for (uint64_t i = 0; i < restano; ++i) {
    for (flusso& c : colonne_) scrivi_valore(c, tipo_valore::vuoto, 0);
  }
  punti_ = fine_ + 1;
  const uint64_t fine_file = colonne_[1].posizione();
  // Both streams are flushed before their results are combined. The cut at column 1's end drops
  // any bytes a downward move left behind.
  const bool ok0 = colonne_[0].svuota();
  const bool ok1 = colonne_[1].svuota();
  return ok0 && ok1 && bozza_.tronca(fine_file) && bozza_.esito().ok;
}

bool scrivi_tracciato(const tracciato& t, bozza& b) {
  // A plan never allocated yields an empty file.
  if (!t.allocato()) return b.tronca(0) && b.esito().ok;
  uint64_t colonna0 = 0;
  // Summing each point's column-0 value size makes inizio1_ exact, so aggiungi never has to move
  // column 1.
  for (int32_t m = 0; m <= t.fine(); ++m) colonna0 += byte_valore(t.tipo(m, 0));
  scrittore_piano s(b, t.fine(), colonna0);
  for (int32_t m = 0; m <= t.fine(); ++m) {
    s.aggiungi({t.tipo(m, 0), t.valore(m, 0)}, {t.tipo(m, 1), t.valore(m, 1)});
  }
  return s.chiudi();
}

}  // namespace scenario
