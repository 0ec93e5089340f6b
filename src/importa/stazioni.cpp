/*
 * Matches a typed station name against the stations of an extract after folding both names. It
 * looks first only at `name` tags and then only at `name:*` tags, and returns every matching index
 * from the first pass that finds any. When nothing matches, it builds an error that lists up to
 * three distinct closest names by `distanza_nomi`.
 */
#include "importa/stazioni.h"

#include <algorithm>
#include <set>

#include "importa/nomi.h"

namespace scenario::importa {

namespace {

// Indices come in the order of `d.stazioni`. The break counts a station once even when several of
// its `name:*` tags match.
std::vector<size_t> per_chiave(const dati_osm& d, const std::string& cercato, bool solo_name) {
  std::vector<size_t> r;
  for (size_t i = 0; i < d.stazioni.size(); ++i) {
    for (const auto& [k, v] : d.stazioni[i].tag) {
      const bool chiave = solo_name ? k == "name" : k.starts_with("name:");
      if (chiave && nome_piegato(v) == cercato) {
        r.push_back(i);
        break;
      }
    }
  }
  return r;
}

}  // namespace

std::string nome_stazione(const oggetto_osm& s) {
  if (const auto it = s.tag.find("name"); it != s.tag.end() && !it->second.empty())
    return it->second;
  for (const auto& [k, v] : s.tag) {
    if (k.starts_with("name:") && !v.empty()) return v;
  }
  return std::to_string(s.id);
}

esito_stazione cerca_stazione(const dati_osm& d, std::string_view nome) {
  const std::string cercato = nome_piegato(nome);
  // An empty folded name does no matching at all, so it cannot match stations whose folded name is
  // also empty; it goes straight to the suggestions.
  if (!cercato.empty()) {
    if (auto r = per_chiave(d, cercato, true); !r.empty()) return {r, {}};
    if (auto r = per_chiave(d, cercato, false); !r.empty()) return {r, {}};
  }
  // The three closest names of the file, each once.
  std::set<std::pair<size_t, std::string>> vicini;
  for (const oggetto_osm& s : d.stazioni) {
    const auto it = s.tag.find("name");
    if (it == s.tag.end()) continue;
    vicini.emplace(distanza_nomi(cercato, nome_piegato(it->second)), nome_un_byte(it->second));
  }
  std::string errore = "stazione sconosciuta: \"" + nome_un_byte(nome) + "\"";
  if (vicini.empty()) return {{}, errore + " (nessuna stazione con un nome nel file)"};
  errore += " (le piu' vicine nel file: ";
  std::set<std::string> dette;
  for (const auto& [distanza, n] : vicini) {
    if (dette.size() == 3) break;
    // A shown name that comes from several distances is listed only once. Duplicates do not count
    // toward the three.
    if (!dette.insert(n).second) continue;
    errore += (dette.size() > 1 ? ", \"" : "\"") + n + "\"";
  }
  return {{}, errore + ")"};
}

}  // namespace scenario::importa
