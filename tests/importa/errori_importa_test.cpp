// What the import refuses, each with one clear line and no sources: a name
// not in the file (with the closest ones), stations with no rail between
// them, a route through a gap in the track, an empty, truncated or hostile
// file. A hostile file never crashes the reader: mutated and cut extracts
// end in a result or in one error line.
#include <gtest/gtest.h>

#include <fstream>

#include "importa/importa.h"
#include "importa/prova_importa.h"

namespace scenario::importa {
namespace {

using prova::cartella_prova;

risultato_importazione da_memoria(const std::string& byte, const std::string& formato,
                                  const std::string& da = "Alfa", const std::string& a = "Gamma") {
  opzioni_importazione o;
  o.da = da;
  o.a = a;
  return importa_linea({"prova." + formato, true, byte, formato}, o);
}

void rifiutata(const risultato_importazione& r, const std::string& parte) {
  EXPECT_EQ(r.esito, esito_importazione::dati_non_validi);
  EXPECT_NE(r.errore.find(parte), std::string::npos) << r.errore;
  EXPECT_EQ(r.errore.find('\n'), std::string::npos) << "one line: " << r.errore;
  EXPECT_TRUE(r.testi.linea.empty() && r.testi.treno.empty());
}

std::string estratto(const cartella_prova& c, const prova::linea_prova& l, const std::string& est) {
  return prova::scrivi_mappa(prova::costruisci(l).mappa, (c / ("e" + est)).string());
}

TEST(ErroriImporta, NomiStazioniCollegamentiEFile) {
  cartella_prova c;
  const std::string xml = estratto(c, prova::linea_tipo(), ".osm");
  const std::string pbf = estratto(c, prova::linea_tipo(), ".osm.pbf");

  rifiutata(da_memoria(xml, "osm", "Alfa", "Gama"),
            "stazione sconosciuta: \"Gama\" (le piu' vicine nel file: \"Gamma\", \"Alfa\"");
  rifiutata(da_memoria(xml, "osm", "Alfa", "Alfa"), "stesso punto");

  // Two lines that never meet.
  prova::linea_prova altra;
  altra.elementi = {{3000, 0, false}};
  altra.stazioni = {{200, "Delta"}, {2800, "Epsilon"}};
  altra.pezzi = {{0, {}}};
  altra.raccordo = false;
  altra.primo_id = 100000;
  prova::mappa_con_verita uno = prova::costruisci(prova::linea_tipo());
  const prova::mappa_con_verita due = prova::costruisci(altra);
  for (prova::nodo_prova n : due.mappa.nodi) {
    // The second line 5 km east of the first.
    n.dove.lon += 0.065;
    uno.mappa.nodi.push_back(n);
  }
  uno.mappa.vie.insert(uno.mappa.vie.end(), due.mappa.vie.begin(), due.mappa.vie.end());
  const std::string due_linee = prova::scrivi_mappa(uno.mappa, (c / "due.osm").string());
  rifiutata(da_memoria(due_linee, "osm", "Alfa", "Epsilon"),
            "Alfa e Epsilon non sono collegate da binari (railway=rail)");

  // A gap of a few metres: one way's first node moved off the line's.
  prova::mappa_con_verita rotta = prova::costruisci(prova::linea_tipo());
  prova::via_prova& terza = rotta.mappa.vie[2];
  const int64_t staccato = 900000;
  for (const prova::nodo_prova& n : rotta.mappa.nodi) {
    if (n.id == terza.nodi.front()) {
      prova::nodo_prova copia = n;
      copia.id = staccato;
      copia.dove.lat += 0.0001;  // 11 m north
      rotta.mappa.nodi.push_back(copia);
      break;
    }
  }
  terza.nodi.front() = staccato;
  const std::string con_buco = prova::scrivi_mappa(rotta.mappa, (c / "buco.osm").string());
  const risultato_importazione r = da_memoria(con_buco, "osm");
  rifiutata(r, "il binario si interrompe per 11 m");

  rifiutata(da_memoria("", "osm"), "file vuoto");
  rifiutata(da_memoria("", "pbf"), "file vuoto");
  rifiutata(da_memoria(xml.substr(0, xml.size() / 2), "osm"), "estratto OSM non leggibile");
  rifiutata(da_memoria(pbf.substr(0, pbf.size() - 20), "pbf"), "estratto OSM non leggibile");
  rifiutata(da_memoria("questo non e' un estratto", "pbf"), "estratto OSM non leggibile");
  rifiutata(da_memoria("<osm version=\"0.6\"></osm>", "osm"),
            "nessun binario e nessuna stazione nel file");
  rifiutata(da_memoria(std::string(1000, '\xff'), "osm.bz2"), "estratto OSM non leggibile");

  // A blob header with a size but no type (found by fuzzing: libosmium
  // compares the missing type unchecked): refused before libosmium reads,
  // in memory and on disk; the same header with its type goes on to
  // libosmium, which refuses the blob itself.
  const std::string senza_tipo = std::string("\0\0\0\x02\x18\x05", 6) + "xxxxx";
  const std::string con_tipo = std::string("\0\0\0\x0d\x0a\x09OSMHeader\x18\x05", 17) + "xxxxx";
  rifiutata(da_memoria(senza_tipo, "pbf"), "estratto OSM non leggibile: blocco PBF senza tipo");
  rifiutata(da_memoria(pbf + senza_tipo, "pbf"), "blocco PBF senza tipo");
  const std::string su_disco = (c / "senza_tipo.osm.pbf").string();
  std::ofstream(su_disco, std::ios::binary) << pbf << senza_tipo;
  opzioni_importazione o;
  o.da = "Alfa";
  o.a = "Gamma";
  rifiutata(importa_linea({su_disco, false, {}, {}}, o), "blocco PBF senza tipo");
  const risultato_importazione r_tipo = da_memoria(con_tipo, "pbf");
  rifiutata(r_tipo, "estratto OSM non leggibile");
  EXPECT_EQ(r_tipo.errore.find("senza tipo"), std::string::npos) << r_tipo.errore;
}

// Bytes flipped and files cut at many places, through the import's own
// reading: each ends in a result or one error line, never in a crash.
TEST(ErroriImporta, EstrattiOstiliNonFannoCadereLaLettura) {
  cartella_prova c;
  prova::linea_prova l;
  l.elementi = {{1500, 0, false}, {400, 800, true}, {1500, 0, false}};
  l.stazioni = {{100, "Alfa"}, {3300, "Gamma"}};
  l.pezzi = {{0, {{"maxspeed", "80"}}}, {1700, {{"tunnel", "yes"}}, true}, {2200, {}}};
  l.raccordo = false;
  for (const std::string formato : {"osm", "pbf"}) {
    SCOPED_TRACE(formato);
    const std::string buono = estratto(c, l, formato == "osm" ? ".osm" : ".osm.pbf");
    uint32_t x = 12345;
    const auto caso = [&x](size_t n) {
      x = x * 1103515245u + 12345u;
      return static_cast<size_t>(x >> 8) % n;
    };
    for (int prova = 0; prova < 150; ++prova) {
      std::string b = buono;
      const int guasti = 1 + static_cast<int>(caso(8));
      for (int k = 0; k < guasti; ++k) b[caso(b.size())] = static_cast<char>(caso(256));
      if (prova % 3 == 0) b.resize(caso(b.size()));
      const risultato_importazione r = da_memoria(b, formato);
      if (r.esito == esito_importazione::fatto) {
        EXPECT_FALSE(r.testi.linea.empty());
      } else {
        EXPECT_FALSE(r.errore.empty());
        EXPECT_EQ(r.errore.find('\n'), std::string::npos) << r.errore;
      }
    }
  }
}

}  // namespace
}  // namespace scenario::importa
