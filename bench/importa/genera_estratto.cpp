// Writes a synthetic extract for the import's benchmark: the test line of
// 12 km (stations Alfa, Be'ta, Gamma) among N other nodes (roads, ten nodes
// a way, tagged highway=residential), as .osm.pbf, .osm or .osm.bz2 by the
// name's extension. Nothing is committed: the benchmark makes it each time.
//
//   genera_estratto FILE NODI
#include <cstdio>
#include <cstdlib>
#include <osmium/builder/attr.hpp>
#include <osmium/io/any_output.hpp>
#include <osmium/memory/buffer.hpp>
#include <string>

#include "importa/estratto_sintetico.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "uso: genera_estratto FILE NODI\n");
    return 64;
  }
  using namespace osmium::builder::attr;
  const long altri = std::atol(argv[2]);
  const scenario::prova::mappa_con_verita m =
      scenario::prova::costruisci(scenario::prova::linea_tipo());
  osmium::io::Writer w{std::string(argv[1]), osmium::io::overwrite::allow};
  osmium::memory::Buffer b{1 << 20, osmium::memory::Buffer::auto_grow::yes};
  const auto svuota = [&w, &b](bool sempre) {
    if (!sempre && b.committed() < (size_t{8} << 20)) return;
    w(std::move(b));
    b = osmium::memory::Buffer{1 << 20, osmium::memory::Buffer::auto_grow::yes};
  };
  for (const auto& n : m.mappa.nodi) {
    osmium::builder::add_node(b, _id(n.id), _version(1),
                              _location(osmium::Location{n.dove.lon, n.dove.lat}), _tags(n.tag));
  }
  // The other nodes on a grid of about 10 m over 20 km around the line.
  const long lato = 2000;
  const int64_t primo = 10000000;
  for (long i = 0; i < altri; ++i) {
    const double lat = 45.45 + static_cast<double>(i / lato) * 0.0001;
    const double lon = 9.1 + static_cast<double>(i % lato) * 0.00013;
    osmium::builder::add_node(b, _id(primo + i), _version(1),
                              _location(osmium::Location{lon, lat}));
    svuota(false);
  }
  for (const auto& v : m.mappa.vie) {
    osmium::builder::add_way(b, _id(v.id), _version(1), _nodes(v.nodi), _tags(v.tag));
  }
  for (long i = 0; i + 10 <= altri; i += 10) {
    std::vector<int64_t> nodi;
    for (long k = 0; k < 10; ++k) nodi.push_back(primo + i + k);
    osmium::builder::add_way(b, _id(primo + i), _version(1), _nodes(nodi),
                             _tag("highway", "residential"));
    svuota(false);
  }
  svuota(true);
  w.close();
  return 0;
}
