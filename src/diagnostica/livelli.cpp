#include "diagnostica/livelli.h"

#include <algorithm>

#include "diagnostica/catalogo.h"
#include "diagnostica/testo.h"

namespace scenario {

namespace {

// Edits (insert, delete, replace) from a to b: ids are short, so the table is too.
size_t distanza(std::string_view a, std::string_view b) {
  std::vector<size_t> riga(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) riga[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonale = riga[0];
    riga[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t sopra = riga[j];
      riga[j] = std::min({riga[j] + 1, riga[j - 1] + 1, diagonale + (a[i - 1] != b[j - 1])});
      diagonale = sopra;
    }
  }
  return riga[b.size()];
}

}  // namespace

std::optional<gravita> livello_di(std::string_view id, const std::vector<scelta_livello>& scelte) {
  const voce_catalogo* v = cerca_voce(id);
  if (v == nullptr || v->numero != 0) return gravita::errore;
  std::optional<gravita> l = v->livello;
  for (const scelta_livello& s : scelte) {
    if (s.id != id && s.id != tutti_gli_id) continue;
    switch (s.azione) {
      case azione_livello::permetti:
        l.reset();
        break;
      case azione_livello::avvisa:
        l = gravita::avviso;
        break;
      case azione_livello::nega:
        l = gravita::errore;
        break;
    }
  }
  return l;
}

std::vector<std::string_view> id_vicini(std::string_view id) {
  // A long id is far from a short misspelling in edits: an id that contains
  // what was written (or is contained in it) is close too.
  std::vector<std::pair<size_t, std::string_view>> tutti;
  for (const voce_catalogo& v : catalogo()) {
    size_t d = distanza(id, v.id);
    // A misspelt word of the id ("stazoni" for stazioni-vicine) counts one more.
    for (size_t da = 0; da <= v.id.size();) {
      const size_t a = std::min(v.id.find('-', da), v.id.size());
      d = std::min(d, distanza(id, v.id.substr(da, a - da)) + 1);
      da = a + 1;
    }
    if (!id.empty() &&
        (v.id.find(id) != std::string_view::npos || id.find(v.id) != std::string_view::npos))
      d = std::min<size_t>(d, 1);
    tutti.emplace_back(d, v.id);
  }
  std::stable_sort(tutti.begin(), tutti.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string_view> r;
  const size_t soglia = std::max<size_t>(2, id.size() / 3);
  for (const auto& [d, v] : tutti) {
    if (d > soglia || r.size() == 3) break;
    r.push_back(v);
  }
  return r;
}

std::string verifica_id(std::string_view id) {
  if (id == tutti_gli_id || cerca_voce(id) != nullptr) return {};
  std::string r = "id sconosciuto: '" + stampabile(taglio_utf8(id, limite_citazione)) + "'";
  const std::vector<std::string_view> vicini = id_vicini(id);
  for (size_t i = 0; i < vicini.size(); ++i)
    r.append(i == 0 ? " (forse: " : ", ").append(vicini[i]);
  if (!vicini.empty()) r += ")";
  return r;
}

}  // namespace scenario
