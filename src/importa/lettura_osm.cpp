/*
 * Reads an OSM extract in two libosmium passes and keeps only what the import needs. The blob
 * headers of a PBF extract are checked first by blocchi_pbf_senza_tipo. The first pass collects
 * rail ways, and station or platform ways, with their node ids. Those ids are sorted and
 * deduplicated into dati_osm's id list. The second pass uses that list to store each needed node's
 * place and to file tagged nodes by kind. Station and platform ways are then reduced to the mean
 * of their found nodes and filed with nodes of the same kind. The order matters: node places can
 * only be kept once the ways have said which nodes are needed.
 */
#include "importa/lettura_osm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <fstream>
#include <osmium/handler.hpp>
#include <osmium/io/any_input.hpp>
#include <osmium/osm/node.hpp>
#include <osmium/osm/way.hpp>
#include <osmium/visitor.hpp>

#include "importa/blocchi_pbf.h"
#include "importa/piano_locale.h"

namespace scenario::importa {

namespace {

bool tag_uguale(const osmium::TagList& t, const char* chiave, const char* valore) {
  // get_value_by_key gives null for an absent key, which counts as no match.
  const char* v = t.get_value_by_key(chiave);
  return v != nullptr && std::string_view(v) == valore;
}

bool e_stazione(const osmium::TagList& t) {
  return tag_uguale(t, "railway", "station") || tag_uguale(t, "railway", "halt") ||
         tag_uguale(t, "public_transport", "station");
}

// Applies the same test as e_stazione to copied tags; `railway` and `public_transport` are among
// the kept keys, so the test still sees them.
bool e_stazione_area(const etichette& t) {
  const auto uguale = [&t](std::string_view k, std::string_view v) {
    const auto it = t.find(k);
    return it != t.end() && it->second == v;
  };
  return uguale("railway", "station") || uguale("railway", "halt") ||
         uguale("public_transport", "station");
}

bool e_banchina(const osmium::TagList& t) {
  return tag_uguale(t, "railway", "platform") || tag_uguale(t, "public_transport", "platform");
}

// The keys that the rows are made from; the rest of a tag list is dropped.
bool chiave_utile(std::string_view k) {
  static constexpr std::array<std::string_view, 16> chiavi{"railway",
                                                           "usage",
                                                           "service",
                                                           "maxspeed",
                                                           "maxspeed:forward",
                                                           "maxspeed:backward",
                                                           "tunnel",
                                                           "bridge",
                                                           "name",
                                                           "tunnel:name",
                                                           "bridge:name",
                                                           "railway:position",
                                                           "ele",
                                                           "public_transport",
                                                           "railway:signal:direction",
                                                           "ref"};
  // Every `name:*` and `railway:signal:*` key is kept by prefix; the list above holds the exact
  // keys.
  if (k.starts_with("name:") || k.starts_with("railway:signal:")) return true;
  return std::find(chiavi.begin(), chiavi.end(), k) != chiavi.end();
}

etichette copia_tag(const osmium::TagList& t) {
  etichette r;
  for (const osmium::Tag& tag : t) {
    if (chiave_utile(tag.key())) r.emplace(tag.key(), tag.value());
  }
  return r;
}

// Pass one: the ways.
class lettore_vie : public osmium::handler::Handler {
 public:
  explicit lettore_vie(dati_osm& d, std::vector<oggetto_osm>& aree,
                       std::vector<std::vector<int64_t>>& nodi_aree)
      : d_(d), aree_(aree), nodi_aree_(nodi_aree) {}

  void way(const osmium::Way& w) {
    const osmium::TagList& t = w.tags();
    // A way that is both rail and a station or platform goes only to the rail ways.
    const bool rotaia = tag_uguale(t, "railway", "rail");
    const bool area = e_stazione(t) || e_banchina(t);
    if (!rotaia && !area) return;
    std::vector<int64_t> nodi;
    nodi.reserve(w.nodes().size());
    // Node ids are kept whether or not pass two later finds those nodes.
    for (const osmium::NodeRef& n : w.nodes()) nodi.push_back(n.ref());
    if (rotaia) {
      d_.vie.push_back({w.id(), nodi, copia_tag(t)});
    } else {
      // The place stays empty until riduci_area fills it after pass two.
      aree_.push_back({w.id(), true, {}, copia_tag(t), 0});
      nodi_aree_.push_back(std::move(nodi));
    }
  }

 private:
  dati_osm& d_;
  std::vector<oggetto_osm>& aree_;
  std::vector<std::vector<int64_t>>& nodi_aree_;
};

// Pass two: the nodes, their places kept only where a way of pass one needs them.
class lettore_nodi : public osmium::handler::Handler {
 public:
  lettore_nodi(dati_osm& d, const std::vector<int64_t>& ids, std::vector<luogo>& luoghi,
               std::vector<bool>& trovati)
      : d_(d), ids_(ids), luoghi_(luoghi), trovati_(trovati) {}

  void node(const osmium::Node& n) {
    // A node with no valid location gives neither a place nor a tagged row.
    if (!n.location().valid()) return;
    const luogo l{n.location().lat(), n.location().lon()};
    // The id list is sorted and unique, so a binary search finds a node's slot.
    const auto it = std::lower_bound(ids_.begin(), ids_.end(), n.id());
    const bool sul_binario = it != ids_.end() && *it == n.id();
    if (sul_binario) {
      const auto i = static_cast<size_t>(it - ids_.begin());
      luoghi_[i] = l;
      trovati_[i] = true;
    }
    const osmium::TagList& t = n.tags();
    // Untagged nodes only supply places.
    if (t.empty()) return;
    // These tests are independent, so one node can land in several lists.
    if (e_stazione(t)) d_.stazioni.push_back({n.id(), false, l, copia_tag(t), 0});
    if (e_banchina(t)) d_.banchine.push_back({n.id(), false, l, copia_tag(t), 0});
    if (tag_uguale(t, "railway", "signal"))
      d_.segnali.push_back({n.id(), false, l, copia_tag(t), 0});
    if (tag_uguale(t, "railway", "milestone"))
      d_.cippi.push_back({n.id(), false, l, copia_tag(t), 0});
    // The id list also holds the nodes of station and platform ways, so a height can be kept for
    // those as well.
    if (const char* e = t.get_value_by_key("ele"); e != nullptr && sul_binario) {
      char* fine = nullptr;
      const double q = std::strtod(e, &fine);
      // "ele" is metres; a value with words after it ("12 ft") or absurd is not used.
      if (fine != e && *fine == '\0' && std::isfinite(q) && q > -500 && q < 9000)
        d_.quote[n.id()] = q;
    }
  }

 private:
  dati_osm& d_;
  const std::vector<int64_t>& ids_;
  std::vector<luogo>& luoghi_;
  std::vector<bool>& trovati_;
};

osmium::io::File file_di(const estratto_osm& e) {
  // A buffer in memory needs its format named; otherwise libosmium chooses from the file name.
  if (e.in_memoria) return osmium::io::File(e.dati.data(), e.dati.size(), e.formato);
  return osmium::io::File(e.nome);
}

template <typename gestore>
void passata(const estratto_osm& e, osmium::osm_entity_bits::type tipi, gestore& g) {
  // read_meta::no skips object metadata, which the import never reads.
  osmium::io::Reader lettore(file_di(e), tipi, osmium::io::read_meta::no);
  osmium::apply(lettore, g);
  lettore.close();
}

// An area reduced to the middle of its nodes, and its length along them.
void riduci_area(oggetto_osm& a, const std::vector<int64_t>& nodi, const dati_osm& d) {
  double lat = 0, lon = 0;
  int n = 0;
  luogo prima{};
  for (const int64_t id : nodi) {
    const int64_t i = d.indice_nodo(id);
    // Unfound nodes are skipped. The length sums only between consecutive found nodes, so it
    // bridges any gap in a straight line.
    if (i < 0) continue;
    const luogo l = d.luoghi_nodi[static_cast<size_t>(i)];
    if (n > 0) a.lunghezza += distanza_metri(prima, l);
    prima = l;
    lat += l.lat;
    lon += l.lon;
    ++n;
  }
  // With no found node, the area keeps its default place and a length of 0.
  if (n == 0) return;
  a.dove = {lat / n, lon / n};
}

}  // namespace

int64_t dati_osm::indice_nodo(int64_t id) const {
  const auto it = std::lower_bound(id_nodi.begin(), id_nodi.end(), id);
  if (it == id_nodi.end() || *it != id) return -1;
  const auto i = it - id_nodi.begin();
  // An id that pass two never located also gives -1, so callers treat it as missing.
  return nodo_trovato[static_cast<size_t>(i)] ? i : -1;
}

std::optional<std::string> formato_da_nome(std::string_view nome) {
  if (nome.ends_with(".osm.pbf") || nome.ends_with(".pbf")) return "pbf";
  if (nome.ends_with(".osm.bz2")) return "osm.bz2";
  if (nome.ends_with(".osm")) return "osm";
  return std::nullopt;
}

esito_lettura leggi_osm(const estratto_osm& e) {
  // An empty buffer is refused before libosmium is asked to read it.
  if (e.in_memoria && e.dati.empty()) return {std::nullopt, e.nome + ": file vuoto"};
  // A header libosmium would mishandle is refused before it reads.
  std::optional<std::string> rifiuto;
  if (e.in_memoria && e.formato == "pbf") {
    rifiuto = blocchi_pbf_senza_tipo(e.dati);
  } else if (!e.in_memoria && formato_da_nome(e.nome) == "pbf") {
    std::ifstream f(e.nome, std::ios::binary);
    // A file that cannot be opened is not checked here, and libosmium's own open reports it.
    if (f) rifiuto = blocchi_pbf_senza_tipo(f);
  }
  if (rifiuto) return {std::nullopt, e.nome + ": estratto OSM non leggibile: " + *rifiuto};
  try {
    dati_osm d;
    std::vector<oggetto_osm> aree;
    std::vector<std::vector<int64_t>> nodi_aree;
    lettore_vie vie(d, aree, nodi_aree);
    passata(e, osmium::osm_entity_bits::way, vie);
    for (const via_ferrata& v : d.vie)
      d.id_nodi.insert(d.id_nodi.end(), v.nodi.begin(), v.nodi.end());
    for (const auto& n : nodi_aree) d.id_nodi.insert(d.id_nodi.end(), n.begin(), n.end());
    // Sorting and deduplicating lets nodes shared by several ways take one slot, and makes the
    // binary searches possible.
    std::sort(d.id_nodi.begin(), d.id_nodi.end());
    d.id_nodi.erase(std::unique(d.id_nodi.begin(), d.id_nodi.end()), d.id_nodi.end());
    // The places and the found flags run parallel to `id_nodi`, with one entry per id.
    d.luoghi_nodi.assign(d.id_nodi.size(), {});
    d.nodo_trovato.assign(d.id_nodi.size(), false);
    lettore_nodi nodi(d, d.id_nodi, d.luoghi_nodi, d.nodo_trovato);
    passata(e, osmium::osm_entity_bits::node, nodi);
    for (size_t i = 0; i < aree.size(); ++i) {
      riduci_area(aree[i], nodi_aree[i], d);
      (e_stazione_area(aree[i].tag) ? d.stazioni : d.banchine).push_back(std::move(aree[i]));
    }
    // Platforms alone do not count, because a route needs rails or at least a station.
    if (d.vie.empty() && d.stazioni.empty())
      return {std::nullopt, e.nome + ": nessun binario e nessuna stazione nel file"};
    return {std::move(d), {}};
  } catch (const std::exception& x) {
    // libosmium reports unreadable input by throwing, and its message becomes the one reason.
    return {std::nullopt, e.nome + ": estratto OSM non leggibile: " + x.what()};
  }
}

}  // namespace scenario::importa
