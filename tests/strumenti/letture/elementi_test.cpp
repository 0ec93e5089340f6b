// What the drawings read back from the compiled built-in scenario, and what
// they make of files that hold little or nonsense.
#include "strumenti/letture/elementi.h"

#include <gtest/gtest.h>

#include "strumenti/letture/decodifica.h"
#include "strumenti/predefinito_prova.h"

namespace scenario {
namespace {

scenario_compilato predefinito() {
  const disco_memoria d = prova::compilati_predefiniti();
  const nomi_file n = prova::nomi_predefiniti();
  scenario_compilato s;
  EXPECT_FALSE(decodifica_griglia(d.file.at(n.griglia_compilata()), s.griglia));
  EXPECT_FALSE(decodifica_tabella(d.file.at(n.treno_compilato()), s.righe));
  EXPECT_FALSE(decodifica_piano(d.file.at(n.linea_compilata()), s.piano));
  return s;
}

TEST(Elementi, LoScenarioPredefinito) {
  const elementi_linea e = elementi_di(predefinito());
  EXPECT_EQ(e.lunghezza, 96000);

  ASSERT_EQ(e.stazioni.size(), 18u);
  EXPECT_EQ(e.stazioni.front().nome, "BROSSALENTA");
  EXPECT_EQ(e.stazioni.front().posizione, 0);
  EXPECT_EQ(e.stazioni[3].nome, "P.M. Km 11.959");
  EXPECT_EQ(e.stazioni[3].posizione, 11950);
  EXPECT_EQ(e.stazioni.back().nome, "MORLA");
  EXPECT_EQ(e.stazioni.back().posizione, 95900);

  ASSERT_EQ(e.segnali.size(), 23u);
  EXPECT_EQ(e.segnali.front(), 10700);
  EXPECT_EQ(e.segnali.back(), 94950);

  const std::vector<rallentamento_linea> rallentamenti = {{7900, 7950, 30},
                                                          {18900, 19300, 40},
                                                          {50050, 50150, 15},
                                                          {61450, 61850, 30},
                                                          {93200, 93700, 50}};
  EXPECT_EQ(e.rallentamenti, rallentamenti);

  const std::vector<gradino> limiti = {{0, 24600, 80},
                                       {24600, 31750, 40},
                                       {31750, 33750, 80},
                                       {33750, 35200, 40},
                                       {35200, 96000, 80}};
  EXPECT_EQ(e.limiti, limiti);

  // The first gradient row, 3 per mille, holds from 500 m: 0.15 m a cell.
  ASSERT_EQ(e.quote.size(), 96000u / 50 + 1);
  EXPECT_EQ(e.quote[10].posizione, 500);
  EXPECT_EQ(e.quote[10].metri, 0);
  EXPECT_DOUBLE_EQ(e.quote[11].metri, 0.15);
}

TEST(Elementi, GallerieDaiTrattiDiMontagnaEDaiCartelli) {
  const elementi_linea e = elementi_di(predefinito());
  // A sign names the span at its mouth, which gives the extent: TORNO and
  // CRESTA ROSSA are of type 3 (each follows another span within 150 m),
  // SCARENA's sign stands inside its span. MORLA's span (93850, type 2) is
  // no tunnel's: its tunnel is the sign's 96 m.
  const struct {
    const char* nome;
    double da, a;
    int tipo;
  } nominate[] = {{"TORNO", 17400, 18900, 3},
                  {"CRESTA ROSSA", 31750, 33750, 3},
                  {"SCARENA", 36150, 37900, 1},
                  {"COLMA", 57450, 60650, 1},
                  {"MORLA", 93800, 93896, 0}};
  for (const auto& g : nominate) {
    SCOPED_TRACE(g.nome);
    const auto it = std::find_if(e.gallerie.begin(), e.gallerie.end(),
                                 [&](const tratto_linea& t) { return t.nome == g.nome; });
    ASSERT_NE(it, e.gallerie.end());
    EXPECT_EQ(it->da, g.da);
    EXPECT_EQ(it->a, g.a);
    EXPECT_EQ(it->tipo, g.tipo);
    EXPECT_FALSE(it->discorde()) << "the built-in signs agree with their spans";
  }
  // The short tunnels either side of Ulmide (10350-11250, 11550-11800) have
  // no sign: they are the spans of type 1.
  for (const double da : {10350.0, 11550.0}) {
    EXPECT_TRUE(std::any_of(e.gallerie.begin(), e.gallerie.end(), [&](const tratto_linea& t) {
      return t.da == da && t.nome.empty() && t.tipo == 1;
    })) << da;
  }
  for (size_t i = 1; i < e.gallerie.size(); ++i) EXPECT_LE(e.gallerie[i - 1].da, e.gallerie[i].da);
}

TEST(Elementi, OgniTrattoDiMontagnaPerTipo) {
  const elementi_linea e = elementi_di(predefinito());
  // The 75 rows, by the type the compile stored.
  size_t per_tipo[4] = {};
  for (const montagna_linea& m : e.montagne) {
    ASSERT_GE(m.tipo, 1);
    ASSERT_LE(m.tipo, 3);
    ++per_tipo[m.tipo];
    EXPECT_LT(m.da, m.a);
  }
  EXPECT_GT(per_tipo[1], 20u);
  EXPECT_GT(per_tipo[2], 10u);
  EXPECT_GT(per_tipo[3], 5u);
  EXPECT_EQ(e.montagne.front(), (montagna_linea{2450, 2600, 2}));
  EXPECT_EQ(e.montagne[1], (montagna_linea{2700, 2900, 3}));
  EXPECT_EQ(e.montagne.back(), (montagna_linea{93850, 95100, 2}));
}

// The case: a sign posting 999 m at a tunnel whose span is
// 9000-10200 m. The tunnel is the span; both lengths are kept.
TEST(Elementi, UnCartelloDiscordeDalTratto) {
  scenario_compilato s;
  s.griglia.resize(400);
  s.righe[riga_treno].fine = 12000;
  for (size_t c = 180; c < 204; ++c) s.griglia[c].tipo_montagna = 1;
  s.griglia[180].tipo_cella = cartello_indicatore;  // 8950 m: (180 - 1) * 50
  s.griglia[180].valore1 = 80;
  s.righe[80].nome = "(Galleria)( COLLE )( 999 m. )";
  const elementi_linea e = elementi_di(s);
  ASSERT_EQ(e.gallerie.size(), 1u);
  const tratto_linea& g = e.gallerie[0];
  EXPECT_EQ(g.da, 9000);
  EXPECT_EQ(g.a, 10200);
  EXPECT_EQ(g.nome, "COLLE");
  EXPECT_EQ(g.lunghezza_cartello, 999);
  EXPECT_EQ(g.cartello, 8950);
  EXPECT_TRUE(g.discorde());
  s.righe[80].nome = "(Galleria)( COLLE )( 1180 m. )";
  EXPECT_FALSE(elementi_di(s).gallerie[0].discorde()) << "within a cell";
  // A span of type 2 is no tunnel: the sign's length stands alone.
  for (size_t c = 180; c < 204; ++c) s.griglia[c].tipo_montagna = 2;
  const elementi_linea f = elementi_di(s);
  ASSERT_EQ(f.gallerie.size(), 1u);
  EXPECT_EQ(f.gallerie[0].da, 8950);
  EXPECT_EQ(f.gallerie[0].a, 8950 + 1180);
  EXPECT_EQ(f.gallerie[0].tipo, 0);
  EXPECT_FALSE(f.gallerie[0].discorde());
  ASSERT_EQ(f.montagne.size(), 1u);
  EXPECT_EQ(f.montagne[0], (montagna_linea{9000, 10200, 2}));
}

// A compile that stopped: the fills end where the last row was read, and
// nothing past that is shown as the author's.
TEST(Elementi, IlNonLettoTagliato) {
  scenario_compilato s;
  s.griglia.resize(400);
  s.righe[riga_treno].fine = 12000;
  for (size_t c = 0; c < 398; ++c) s.griglia[c].pendenza = 103;
  for (size_t c = 0; c < 100; ++c) {
    s.griglia[c].vel_limite = 16;
    s.griglia[c].aderenza = 90;
  }
  elementi_linea e = elementi_di(s);
  ASSERT_EQ(e.limiti.size(), 2u);
  EXPECT_EQ(e.limiti[1].valore, 0) << "what the compiled files hold";
  taglia_non_letto(s, e);
  EXPECT_FALSE(e.linea_letta_fino) << "read to the end";
  EXPECT_EQ(e.treno_letto_fino, 5000);
  ASSERT_EQ(e.limiti.size(), 1u);
  EXPECT_EQ(e.limiti[0], (gradino{0, 5000, 80}));
}

TEST(Elementi, FilePoveriOInsensati) {
  scenario_compilato poco;
  poco.griglia.resize(2);
  const elementi_linea e = elementi_di(poco);
  EXPECT_EQ(e.lunghezza, 50);
  EXPECT_TRUE(e.stazioni.empty());
  EXPECT_EQ(e.quote.size(), 2u);

  scenario_compilato strano;
  strano.griglia.resize(300);
  strano.righe[riga_treno].fine = -5;
  strano.righe[3].posizione = 1000000;  // a station past the end: not drawn
  strano.righe[3].nome = "LONTANA";
  strano.griglia[10].tipo_cella = cartello_indicatore;
  strano.griglia[10].valore1 = 32000;                    // no such row
  strano.griglia[20].tipo_cella = inizio_rallentamento;  // no end cell
  strano.griglia[20].valore1 = -40;
  const elementi_linea f = elementi_di(strano);
  EXPECT_EQ(f.lunghezza, 299 * 50 - 7000);
  EXPECT_TRUE(f.stazioni.empty());
  ASSERT_EQ(f.rallentamenti.size(), 1u);
  EXPECT_EQ(f.rallentamenti[0].da, 950);
  EXPECT_EQ(f.rallentamenti[0].a, 1000);
}

TEST(Elementi, IlRuoloDelleRighe) {
  voce_scenario stazione;
  stazione.nome = "A";
  stazione.tipo = 22;
  voce_scenario cartello;
  cartello.nome = "(Galleria)";
  const struct {
    size_t r;
    voce_scenario v;
    const char* ruolo;
  } casi[] = {{0, {}, nullptr},        {1, stazione, "stazione"}, {80, cartello, "cartello"},
              {81, {}, "progressiva"}, {84, {}, "treno"},         {85, stazione, "linea"},
              {86, {}, "servizio"}};
  for (const auto& c : casi) {
    const char* r = ruolo_riga(c.r, c.v);
    EXPECT_EQ(r == nullptr ? std::string("-") : std::string(r), c.ruolo == nullptr ? "-" : c.ruolo)
        << c.r;
  }
}

}  // namespace
}  // namespace scenario
