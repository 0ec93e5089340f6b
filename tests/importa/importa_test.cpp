// The whole import on synthetic extracts with known answers: read (XML and
// PBF), route, fit, rows, sources that compile clean; the compiled plan
// measured against the drawn truth, the objects found at their places.
#include "importa/importa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "importa/piano_locale.h"
#include "importa/prova_importa.h"

namespace scenario::importa {
namespace {

using prova::cartella_prova;

risultato_importazione importa_file(const cartella_prova& c, const prova::linea_prova& l,
                                    const std::string& estensione, bool in_memoria,
                                    opzioni_importazione o = {}) {
  const prova::mappa_con_verita m = prova::costruisci(l);
  const std::string percorso = (c / ("estratto" + estensione)).string();
  const std::string byte = prova::scrivi_mappa(m.mappa, percorso);
  if (o.da.empty()) o.da = "alfa";
  if (o.a.empty()) o.a = "GAMMA";
  estratto_osm e{percorso, false, {}, {}};
  if (in_memoria) e = {"estratto" + estensione, true, byte, *formato_da_nome(estensione)};
  return importa_linea(e, o);
}

// A line of `elementi` with `rumore` metres of node noise from seed `seme`,
// no easements, between "Uno" and "Due" 200 m from its ends; `lunghezza` is
// its length.
prova::linea_prova tra_uno_e_due(const std::vector<prova::elemento>& elementi, double rumore,
                                 uint32_t seme, double& lunghezza) {
  prova::linea_prova l;
  l.elementi = elementi;
  l.rumore = rumore;
  l.seme = seme;
  l.raccordo = false;
  lunghezza = 0;
  for (const auto& e : l.elementi) lunghezza += e.lunghezza;
  l.stazioni = {{200, "Uno"}, {lunghezza - 200, "Due"}};
  return l;
}

opzioni_importazione da_uno_a_due() {
  opzioni_importazione o;
  o.da = "Uno";
  o.a = "Due";
  return o;
}

// Within `tolleranza` metres of `atteso`.
void vicino(int32_t trovato, double atteso, double tolleranza, const std::string& cosa) {
  EXPECT_LE(std::abs(trovato - atteso), tolleranza)
      << cosa << ": " << trovato << " m, atteso " << atteso;
}

TEST(Importa, LaLineaTipoInXmlEPbfTornaComeDisegnata) {
  cartella_prova c;
  const prova::linea_prova l = prova::linea_tipo();
  const prova::mappa_con_verita m = prova::costruisci(l);
  for (const auto& [estensione, in_memoria] : std::vector<std::pair<std::string, bool>>{
           {".osm", true}, {".osm.pbf", false}, {".osm.bz2", true}}) {
    SCOPED_TRACE(estensione);
    opzioni_importazione o;
    o.partenza = 7 * 3600 + 5 * 60;
    const risultato_importazione r = importa_file(c, l, estensione, in_memoria, o);
    ASSERT_EQ(r.errore, "");
    EXPECT_EQ(r.nome_linea, "Alfa_Gamma");
    EXPECT_EQ(r.nome_treno, "R1");

    // The geometry, through the compiled plan: against the truth and, as
    // the import reports it, against the drawn OSM track.
    const std::vector<punto_piano> piano = prova::piano_compilato(r);
    const misura v = prova::contro_verita(piano, m.verita, 300, 11600);
    EXPECT_LT(v.massima, 5.0);
    EXPECT_LT(v.rms, 2.0);
    EXPECT_GT(v.punti, 11000u);
    EXPECT_LT(r.adattamento.massima, 5.0);
    EXPECT_LT(r.adattamento.rms, 2.0);
    std::printf(
        "%s: contro la verita' massima %.2f m, RMS %.2f m; contro OSM %.2f m, %.2f m; %zu righe di "
        "curva\n",
        estensione.c_str(), v.massima, v.rms, r.adattamento.massima, r.adattamento.rms,
        r.linea.curve.size());

    // Stations at their chainage from Alfa (the plan's metres run a little
    // ahead of the drawn ones inside curves), names folded.
    ASSERT_EQ(r.linea.stazioni.size(), 3u);
    EXPECT_EQ(r.linea.stazioni[0].nome, "Alfa");
    EXPECT_EQ(r.linea.stazioni[1].nome, "Be'ta");
    EXPECT_EQ(r.linea.stazioni[2].nome, "Gamma");
    EXPECT_EQ(r.linea.stazioni[0].posizione, 0);
    vicino(r.linea.stazioni[1].posizione, 6000, 60, "Beta");
    vicino(r.linea.stazioni[2].posizione, 11300, 60, "Gamma");
    EXPECT_EQ(r.linea.stazioni[1].tipo, tipo_stazione::fermata);

    // Limits in the direction of travel: the reversed way's maxspeed:backward.
    const std::vector<std::pair<double, int32_t>> limiti{
        {0, 100}, {3700, 70}, {4700, 60}, {7000, 90}, {9700, 120}};
    ASSERT_EQ(r.linea.limiti.size(), limiti.size());
    for (size_t i = 0; i < limiti.size(); ++i) {
      vicino(r.linea.limiti[i].posizione, limiti[i].first, 60, "limite " + std::to_string(i));
      EXPECT_EQ(r.linea.limiti[i].velocita, limiti[i].second);
    }
    EXPECT_EQ(r.linea.tabelle.size(), limiti.size() - 1);

    ASSERT_EQ(r.linea.gallerie.size(), 1u);
    vicino(r.linea.gallerie[0].inizio, 7000, 60, "imbocco");
    vicino(r.linea.gallerie[0].fine, 7800, 60, "uscita");
    ASSERT_EQ(r.linea.cartelli.size(), 1u);
    EXPECT_NE(r.linea.cartelli[0].testo.find("MONTE BELLO"), std::string::npos)
        << r.linea.cartelli[0].testo;
    EXPECT_NE(r.linea.cartelli[0].testo.find("Galleria"), std::string::npos);

    // The two signals facing the train; the one facing away is left out.
    EXPECT_FALSE(r.linea.segnali_predefiniti);
    ASSERT_EQ(r.linea.segnali.size(), 2u);
    vicino(r.linea.segnali[0].posizione, 2200, 60, "segnale 1");
    vicino(r.linea.segnali[1].posizione, 8700, 60, "segnale 2");

    // Milestones counting down, 21.0 km at 1000 m from Alfa.
    EXPECT_TRUE(r.linea.origine.discendente);
    vicino(r.linea.origine.riferimento, 22000, 60, "origine");

    // A steady 8 per mille from the heights.
    ASSERT_FALSE(r.linea.pendenze.empty());
    EXPECT_EQ(r.linea.pendenze.front().posizione, 0);
    for (const pendenza_importata& p : r.linea.pendenze)
      EXPECT_NEAR(p.per_mille, 8, 1) << p.posizione;

    // The timetable leaves Alfa at the start time and grows.
    EXPECT_EQ(r.linea.stazioni[0].orario, 7 * 3600 + 5 * 60);
    EXPECT_GT(r.linea.stazioni[1].orario, r.linea.stazioni[0].orario + 180);
    EXPECT_GT(r.linea.stazioni[2].orario, r.linea.stazioni[1].orario);
    EXPECT_NE(r.testi.treno.find("orologio,    7   4  30"), std::string::npos) << r.testi.treno;
  }
}

// Curves of every class range, both sides, sampled coarse and fine, noisy
// or not: the compiled plan stays within 5 m of the truth (2 m RMS).
TEST(Importa, ArchiDi300A10000MetriDaEntrambiILati) {
  struct caso {
    const char* nome;
    std::vector<prova::elemento> elementi;
    double rumore;
    uint32_t seme;
  };
  const std::vector<caso> casi{
      {"300 m a destra e a sinistra",
       {{800, 0, false}, {200, 300, false}, {600, 0, false}, {200, 300, true}, {800, 0, false}},
       1,
       3},
      {"serpentina di 500 m",
       {{600, 0, false}, {400, 500, true}, {400, 500, false}, {400, 500, true}, {700, 0, false}},
       2,
       4},
      {"1000 e 2500 m senza rumore",
       {{1000, 0, false},
        {900, 1000, true},
        {300, 0, false},
        {1200, 2500, false},
        {1000, 0, false}},
       0,
       5},
      {"10000 m lungo",
       {{700, 0, false},
        {3000, 10000, true},
        {1500, 0, false},
        {2000, 10000, false},
        {700, 0, false}},
       3,
       6},
      {"5000 m e 700 m",
       {{900, 0, false}, {1000, 5000, false}, {200, 0, false}, {600, 700, true}, {900, 0, false}},
       3,
       7},
  };
  cartella_prova c;
  for (const caso& k : casi) {
    SCOPED_TRACE(k.nome);
    double lunghezza = 0;
    prova::linea_prova l = tra_uno_e_due(k.elementi, k.rumore, k.seme, lunghezza);
    l.pezzi = {{0, {{"maxspeed", "100"}}},
               {lunghezza / 3, {{"maxspeed", "100"}}, true},
               {lunghezza * 2 / 3, {}}};
    const prova::mappa_con_verita m = prova::costruisci(l);
    const risultato_importazione r = importa_file(c, l, ".osm.pbf", false, da_uno_a_due());
    ASSERT_EQ(r.errore, "");
    const misura v =
        prova::contro_verita(prova::piano_compilato(r), m.verita, 200, lunghezza - 200);
    std::printf("%s: massima %.2f m, RMS %.2f m (OSM %.2f, %.2f); %zu righe di curva\n", k.nome,
                v.massima, v.rms, r.adattamento.massima, r.adattamento.rms, r.linea.curve.size());
    EXPECT_LT(v.massima, 5.0);
    EXPECT_LT(v.rms, 2.0);
    EXPECT_LT(r.adattamento.massima, 5.0 + k.rumore);
    EXPECT_LT(r.adattamento.rms, 2.0);
  }
}

// The fit's goal held over mapping noise of 2 and 3 m and several seeds: each
// line of the table imported, compiled in memory and its plan measured
// against the noise-free drawn line; the table printed is the one the docs
// quote (largest / RMS, metres, per line and noise, worst over the seeds).
TEST(Importa, AdattamentoSuPiuSemiERumori) {
  struct linea {
    const char* nome;
    std::vector<prova::elemento> elementi;
  };
  const std::vector<linea> linee{
      {"300 m, destra e sinistra",
       {{800, 0, false}, {200, 300, false}, {600, 0, false}, {200, 300, true}, {800, 0, false}}},
      {"serpentina di 500 m",
       {{600, 0, false}, {400, 500, true}, {400, 500, false}, {400, 500, true}, {700, 0, false}}},
      {"400 e 700 m",
       {{600, 0, false},
        {250, 400, false},
        {300, 0, false},
        {500, 700, true},
        {250, 400, true},
        {700, 0, false}}},
      {"1000 e 2500 m",
       {{1000, 0, false},
        {900, 1000, true},
        {300, 0, false},
        {1200, 2500, false},
        {1000, 0, false}}},
      {"5000 e 700 m",
       {{900, 0, false}, {1000, 5000, false}, {200, 0, false}, {600, 700, true}, {900, 0, false}}},
      {"10000 m",
       {{700, 0, false},
        {3000, 10000, true},
        {1500, 0, false},
        {2000, 10000, false},
        {700, 0, false}}},
  };
  cartella_prova c;
  std::printf("%-26s %-7s %-22s %s\n", "linea", "rumore", "massima / RMS (m)", "semi 1-4");
  for (const linea& k : linee) {
    for (const double rumore : {2.0, 3.0}) {
      misura peggiore;
      std::string dettaglio;
      for (uint32_t seme = 1; seme <= 4; ++seme) {
        SCOPED_TRACE(std::string(k.nome) + ", rumore " + std::to_string(rumore) + ", seme " +
                     std::to_string(seme));
        double lunghezza = 0;
        prova::linea_prova l = tra_uno_e_due(k.elementi, rumore, seme, lunghezza);
        l.pezzi = {{0, {}}, {lunghezza / 2, {}, true}};
        const prova::mappa_con_verita m = prova::costruisci(l);
        const risultato_importazione r = importa_file(c, l, ".osm", true, da_uno_a_due());
        ASSERT_EQ(r.errore, "");
        const misura v =
            prova::contro_verita(prova::piano_compilato(r), m.verita, 200, lunghezza - 200);
        EXPECT_LT(v.massima, 5.0);
        EXPECT_LT(v.rms, 2.0);
        EXPECT_GT(static_cast<double>(v.punti), lunghezza - 500);
        peggiore.massima = std::max(peggiore.massima, v.massima);
        peggiore.rms = std::max(peggiore.rms, v.rms);
        char casella[32];
        std::snprintf(casella, sizeof casella, " %.2f/%.2f", v.massima, v.rms);
        dettaglio += casella;
      }
      std::printf("%-26s %4.0f m  %5.2f / %4.2f %s\n", k.nome, rumore, peggiore.massima,
                  peggiore.rms, dettaglio.c_str());
    }
  }
}

// A line of about 50 km: one rigid placing of the whole compiled plan stays
// within the goal from end to end (a fit that drifted in heading or length
// could not), and every station, tunnel and limit lands at its drawn place
// counted in plan metres.
TEST(Importa, UnaLineaLungaNonDeriva) {
  const prova::linea_prova l = prova::linea_lunga();
  const prova::mappa_con_verita m = prova::costruisci(l);
  const double fine = l.stazioni.back().s;
  ASSERT_GT(fine, 40000);
  cartella_prova c;
  opzioni_importazione o;
  o.da = "Alfa";
  o.a = "Omega";
  const risultato_importazione r = importa_file(c, l, ".osm.pbf", false, o);
  ASSERT_EQ(r.errore, "");
  const std::vector<punto_piano> piano = prova::piano_compilato(r);
  const misura v = prova::contro_verita(piano, m.verita, 300, fine);
  std::printf(
      "linea lunga, %.1f km, %zu righe di curva: massima %.2f m, RMS %.2f m (OSM %.2f, %.2f)\n",
      (fine - 300) / 1000, r.linea.curve.size(), v.massima, v.rms, r.adattamento.massima,
      r.adattamento.rms);
  EXPECT_LT(v.massima, 5.0);
  EXPECT_LT(v.rms, 2.0);
  EXPECT_GT(static_cast<double>(v.punti), fine - 1000);
  // Each object stands at the plan metre where the plan passes its drawn
  // place; the compiler's curve step lengthens every later step a little
  // (by 1 + k^2 / 2), so past many curves a plan metre is a little more than
  // a metre: the count runs behind the drawn chainage, under 0.5 % here.
  ASSERT_EQ(r.linea.stazioni.size(), l.stazioni.size());
  for (size_t i = 0; i < l.stazioni.size(); ++i) {
    const double atteso = l.stazioni[i].s - 300;
    vicino(r.linea.stazioni[i].posizione, atteso, 60 + atteso * 0.005, l.stazioni[i].nome);
  }
  EXPECT_EQ(r.linea.gallerie.size(), 3u);
  for (size_t i = 0; i < r.linea.gallerie.size() && i < 3; ++i) {
    const double imbocco = std::array<double, 3>{11200, 27400, 44800}[i] - 300;
    vicino(r.linea.gallerie[i].inizio, imbocco, 60 + imbocco * 0.005, "galleria");
    vicino(r.linea.gallerie[i].fine - r.linea.gallerie[i].inizio, 900, 60, "lunghezza galleria");
  }
  EXPECT_GE(r.linea.limiti.size(), 10u);
}

// Data shaped as OSM maps a line: straights left with their two end nodes,
// curves densely noded; the ways split at every bridge and tunnel; the last
// station mapped as an area with its platform as a way beside the track; the
// limits as mappers write them ("80 mph", "signals", "IT:rail", "80;100").
TEST(Importa, DatiComeLiMappaOsm) {
  prova::linea_prova l = prova::linea_tipo();
  l.passo_rettifilo = 1e9;
  l.pezzi = {{0, {{"usage", "main"}, {"maxspeed", "100"}}},
             {2000, {{"usage", "main"}, {"maxspeed", "100"}, {"bridge", "yes"}}, true},
             {2150, {{"usage", "main"}, {"maxspeed", "signals"}}},
             {4000, {{"usage", "main"}, {"maxspeed", "50 mph"}}, true},
             {5000, {{"usage", "main"}, {"maxspeed", "IT:rail"}}},
             {7300, {{"usage", "main"}, {"maxspeed", "90"}, {"tunnel", "yes"}}},
             {8100, {{"usage", "main"}, {"maxspeed", "80;100"}}, true},
             {9000, {{"usage", "main"}, {"maxspeed", "none"}, {"bridge", "viaduct"}}},
             {9400, {{"usage", "main"}, {"maxspeed", "120"}}}};
  prova::mappa_con_verita m = prova::costruisci(l);
  // Gamma as an area around its node, its 250 m platform a way 5 m to the left.
  const importa::piano_locale piano(m.centro);
  auto gamma = std::find_if(m.mappa.nodi.begin(), m.mappa.nodi.end(), [](const auto& n) {
    return std::find(n.tag.begin(), n.tag.end(),
                     std::pair<std::string, std::string>{"name", "Gamma"}) != n.tag.end();
  });
  ASSERT_NE(gamma, m.mappa.nodi.end());
  const importa::luogo centro = gamma->dove;
  gamma->tag.clear();
  const auto a_sinistra = [&m, &piano](size_t s, double lato) {
    const punto_piano p = m.verita[s], q = m.verita[s + 1];
    return piano.inverso({p.x - (q.y - p.y) * lato, p.y + (q.x - p.x) * lato});
  };
  int64_t id = 900000;
  prova::via_prova area{900000, {}, {{"railway", "station"}, {"name", "Gamma"}}};
  for (const auto& [dlat, dlon] : std::vector<std::pair<double, double>>{
           {-0.001, -0.0006}, {-0.001, 0.0006}, {0.001, 0.0006}, {0.001, -0.0006}}) {
    m.mappa.nodi.push_back({++id, {centro.lat + dlat, centro.lon + dlon}, {}});
    area.nodi.push_back(id);
  }
  area.nodi.push_back(area.nodi.front());
  prova::via_prova banchina{900001, {}, {{"railway", "platform"}}};
  for (const size_t s : {11475u, 11725u}) {
    m.mappa.nodi.push_back({++id, a_sinistra(s, 5), {}});
    banchina.nodi.push_back(id);
  }
  m.mappa.vie.push_back(area);
  m.mappa.vie.push_back(banchina);
  cartella_prova c;
  const std::string percorso = (c / "come_osm.osm.pbf").string();
  prova::scrivi_mappa(m.mappa, percorso);
  opzioni_importazione o;
  o.da = "Alfa";
  o.a = "Gamma";
  const risultato_importazione r = importa_linea({percorso, false, {}, {}}, o);
  ASSERT_EQ(r.errore, "");
  const misura v = prova::contro_verita(prova::piano_compilato(r), m.verita, 300, 11600);
  std::printf("come OSM: massima %.2f m, RMS %.2f m\n", v.massima, v.rms);
  EXPECT_LT(v.massima, 5.0);
  EXPECT_LT(v.rms, 2.0);
  ASSERT_EQ(r.linea.stazioni.size(), 3u);
  EXPECT_EQ(r.linea.stazioni[2].nome, "Gamma");
  vicino(r.linea.stazioni[2].posizione, 11300, 60, "Gamma");
  // The longest platform, 250 m, plus 50 m.
  EXPECT_EQ(r.linea.stazioni[2].lunghezza, 300);
  // "signals", "IT:rail", "80;100" and "none" say no number: the limit
  // before holds; 50 mph is 80 km/h.
  const std::vector<std::pair<double, int32_t>> limiti{
      {0, 100}, {3700, 80}, {7000, 90}, {9100, 120}};
  ASSERT_EQ(r.linea.limiti.size(), limiti.size());
  for (size_t i = 0; i < limiti.size(); ++i) {
    vicino(r.linea.limiti[i].posizione, limiti[i].first, 60, "limite " + std::to_string(i));
    EXPECT_EQ(r.linea.limiti[i].velocita, limiti[i].second);
  }
  ASSERT_EQ(r.linea.gallerie.size(), 1u);
  vicino(r.linea.gallerie[0].inizio, 7000, 60, "imbocco");
  EXPECT_NE(std::find(r.note.begin(), r.note.end(),
                      "maxspeed senza una velocita' (signals, IT:rail, 80 100, none): vale il "
                      "limite precedente"),
            r.note.end());
}

// A line drawn all straight still compiles with no message (the compiler
// warns of a line without curve rows): one metre of class 1 past the last
// station, said in a comment row, and the plan straight along the route.
TEST(Importa, UnaLineaTuttaRettilineaSiCompilaPulita) {
  prova::linea_prova l;
  l.elementi = {{3000, 0, false}};
  l.stazioni = {{200, "Uno"}, {2800, "Due"}};
  l.pezzi = {{0, {}}};
  l.rumore = 0;
  l.raccordo = false;
  const prova::mappa_con_verita m = prova::costruisci(l);
  cartella_prova c;
  const risultato_importazione r = importa_file(c, l, ".osm", true, da_uno_a_due());
  ASSERT_EQ(r.errore, "");
  ASSERT_EQ(r.linea.curve.size(), 1u);
  EXPECT_GT(r.linea.curve[0].inizio, r.linea.stazioni.back().posizione + 200);
  EXPECT_NE(r.testi.linea.find("- linea tutta rettilinea"), std::string::npos);
  const misura v = prova::contro_verita(prova::piano_compilato(r), m.verita, 200, 2800);
  EXPECT_LT(v.massima, 0.1);
}

TEST(Importa, ViaEDatiAssenti) {
  // Through a named halt; no signals, no heights, no maxspeed: the defaults.
  prova::linea_prova l = prova::linea_tipo();
  l.segnali.clear();
  l.pendenza = 0;
  l.cippi.clear();
  for (auto& p : l.pezzi) p.tag = {};
  cartella_prova c;
  opzioni_importazione o;
  o.via = {"beta"};
  o.nome_linea = "Linea";
  o.nome_treno = "T9";
  const risultato_importazione r = importa_file(c, l, ".osm", false, o);
  ASSERT_EQ(r.errore, "");
  prova::piano_compilato(r);
  EXPECT_EQ(r.nome_linea, "Linea");
  EXPECT_EQ(r.nome_treno, "T9");
  ASSERT_EQ(r.linea.stazioni.size(), 3u);
  EXPECT_EQ(r.linea.stazioni[1].tipo, tipo_stazione::fermata);
  ASSERT_EQ(r.linea.limiti.size(), 1u);
  EXPECT_EQ(r.linea.limiti[0].velocita, 80);
  EXPECT_TRUE(r.linea.segnali_predefiniti);
  EXPECT_NE(r.testi.treno.find("- segnali predefiniti"), std::string::npos);
  // Entry before and exit after the middle station, blocks between.
  EXPECT_GE(r.linea.segnali.size(), 5u);
  EXPECT_TRUE(r.linea.pendenze.empty());
  EXPECT_FALSE(r.linea.origine.discendente);
  EXPECT_EQ(r.linea.origine.riferimento, 0);
}

}  // namespace
}  // namespace scenario::importa
