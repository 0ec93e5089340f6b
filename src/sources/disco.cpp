/*
 * Writes a set of files through drafts, gathering each producer's pieces into blocks of at most 64
 * KiB written at growing offsets; only when every draft reports success does the disk put them all
 * in place together.
 */
#include "sources/disco.h"

namespace scenario {

esito_io disco::sostituisci_insieme(const std::vector<file_nuovo>& file) {
  // Small pieces gathered into blocks: a draft on disk takes one system
  // call per write.
  constexpr size_t blocco = 65536;
  std::vector<std::unique_ptr<bozza>> bozze;
  for (const file_nuovo& f : file) {
    std::unique_ptr<bozza> b = apri_bozza(f.nome);
    if (esito_io e = b->esito(); !e.ok) return e;
    uint64_t offset = 0;
    std::string raccolti;
    const auto versa = [&](std::string_view byte) {
      const bool ok = b->scrivi(offset, byte);
      offset += byte.size();
      return ok;
    };
    f.contenuto([&](std::string_view pezzo) {
      if (raccolti.size() + pezzo.size() <= blocco) {
        raccolti.append(pezzo);
        return true;
      }
      // With 40000 bytes held and a 30000-byte piece, the 40000 go out first and the piece starts
      // a new block.
      const bool ok = versa(raccolti);
      raccolti.clear();
      if (!ok) return false;
      if (pezzo.size() >= blocco) return versa(pezzo);
      raccolti.append(pezzo);
      return true;
    });
    // The last partial block's failure surfaces through esito on the next line.
    if (!raccolti.empty()) versa(raccolti);
    if (esito_io e = b->esito(); !e.ok) return e;
    bozze.push_back(std::move(b));
  }
  return metti_al_posto(bozze);
}

}  // namespace scenario
