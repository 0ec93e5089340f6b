// The import's small pure pieces, each a table of cases: names folded for
// matching and for the compiled files, maxspeed and milestone values, the
// start time, the elevation tile, gradients from heights, running times.
#include <gtest/gtest.h>

#include <cmath>

#include "importa/hgt.h"
#include "importa/importa.h"
#include "importa/nomi.h"
#include "importa/orario.h"
#include "importa/pendenze.h"
#include "importa/righe_importate.h"

namespace scenario::importa {
namespace {

TEST(PezziImporta, Nomi) {
  const struct {
    const char* utf8;
    const char* piegato;
    const char* un_byte;
  } casi[] = {
      {"Citt\xc3\xa0 di Castello", "citta di castello", "Citta' di Castello"},
      {"  S\xc3\xa8te,  Fr\xc3\xa9jus ", "sete, frejus", "Se'te Fre'jus"},
      {"M\xc3\xbcnchen Hbf", "munchen hbf", "Munchen Hbf"},
      {"\xc5\x81\xc3\xb3"
       "d\xc5\xba Kaliska",
       "lodz kaliska", "Lo'dz Kaliska"},
      {"\"Quoted\"\tname", "\"quoted\"name", "Quotedname"},
      {"\xe5\x8c\x97\xe4\xba\xac", "??", "??"},
      {"\xc3", "?", "?"},
      {"", "", "?"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(nome_piegato(c.utf8), c.piegato);
    EXPECT_EQ(nome_un_byte(c.utf8), c.un_byte);
  }
  EXPECT_EQ(distanza_nomi("gama", "gamma"), 1u);
  EXPECT_EQ(distanza_nomi("", "abc"), 3u);
  EXPECT_EQ(identificatore("S. Romolo Alto"), "S_Romolo_Alto");
  EXPECT_EQ(identificatore("Citt\xc3\xa0"), "Citta");
  EXPECT_EQ(identificatore("../.."), "linea");
}

TEST(PezziImporta, ValoriDeiTag) {
  const struct {
    const char* testo;
    int32_t kmh;
  } velocita[] = {{"100", 100}, {"87", 85},     {"60 mph", 95},  {"80 km/h", 80},
                  {"none", 0},  {"signals", 0}, {"RU:rural", 0}, {"-5", 0},
                  {"99999", 0}, {"3", 5},       {"", 0}};
  for (const auto& c : velocita) EXPECT_EQ(leggi_maxspeed(c.testo), c.kmh) << c.testo;

  const struct {
    const char* testo;
    std::optional<double> metri;
  } km[] = {{"12.3", 12300},       {"12,3", 12300},         {"12.3+45", 12345},     {"-0.5", -500},
            {"abc", std::nullopt}, {"12.3x", std::nullopt}, {"1e300", std::nullopt}};
  for (const auto& c : km) EXPECT_EQ(leggi_posizione_km(c.testo), c.metri) << c.testo;

  const struct {
    const char* testo;
    std::optional<int32_t> secondi;
  } ore[] = {{"08:15", 8 * 3600 + 15 * 60},
             {"0:00", 0},
             {"23:59", 86340},
             {"24:00", std::nullopt},
             {"8:5", std::nullopt},
             {"8.15", std::nullopt},
             {"", std::nullopt}};
  for (const auto& c : ore) EXPECT_EQ(leggi_ora(c.testo), c.secondi) << c.testo;
}

// A 3" tile whose heights rise 1 m a sample eastward and 2 m a sample
// southward, with one void.
std::string tessera_prova() {
  std::string b(size_t{2} * 1201 * 1201, '\0');
  for (int r = 0; r < 1201; ++r) {
    for (int c = 0; c < 1201; ++c) {
      int16_t v = static_cast<int16_t>(c + 2 * r);
      if (r == 600 && c == 600) v = -32768;
      const auto u = static_cast<uint16_t>(v);
      b[2 * (static_cast<size_t>(r) * 1201 + static_cast<size_t>(c))] = static_cast<char>(u >> 8);
      b[2 * (static_cast<size_t>(r) * 1201 + static_cast<size_t>(c)) + 1] =
          static_cast<char>(u & 0xff);
    }
  }
  return b;
}

TEST(PezziImporta, TesseraDiQuota) {
  const std::string b = tessera_prova();
  std::string errore;
  const auto t = tessera_hgt::leggi("dati/N45E009.hgt", b, errore);
  ASSERT_TRUE(t) << errore;
  // The north-west corner is sample (0, 0); half a sample east and south.
  EXPECT_DOUBLE_EQ(*t->quota({46, 9}), 0);
  EXPECT_NEAR(*t->quota({46 - 0.5 / 1200, 9 + 0.5 / 1200}), 1.5, 1e-6);
  EXPECT_NEAR(*t->quota({45, 10}), 1200 + 2400, 1e-6);
  EXPECT_FALSE(t->quota({45.5, 9.5}));  // next to the void
  EXPECT_FALSE(t->quota({44.9, 9.5}));  // outside
  const struct {
    const char* nome;
    size_t byte;
    const char* errore;
  } rifiuti[] = {{"N45E009.hgt", 100, "100 byte: un file di quota ne ha 2884802"},
                 {"quote.hgt", b.size(), "il nome di un file di quota e' come N45E007.hgt"},
                 {"X45E009.hgt", b.size(), "il nome"}};
  for (const auto& r : rifiuti) {
    std::string e;
    EXPECT_FALSE(tessera_hgt::leggi(r.nome, std::string_view(b).substr(0, r.byte), e));
    EXPECT_NE(e.find(r.errore), std::string::npos) << e;
  }
  std::string e;
  const auto sud_ovest = tessera_hgt::leggi("s01w002.hgt", b, e);
  ASSERT_TRUE(sud_ovest) << e;
  EXPECT_TRUE(sud_ovest->quota({-0.25, -1.75}));
}

TEST(PezziImporta, PendenzeDalleQuote) {
  // 10 per mille for 2 km, then level, then -5 per mille: rows at the changes.
  std::vector<std::pair<double, double>> q;
  for (double x = 0; x <= 6000; x += 100) {
    const double h = x <= 2000 ? x * 0.01 : x <= 4000 ? 20 : 20 - (x - 4000) * 0.005;
    q.push_back({x, h});
  }
  const std::vector<pendenza_importata> p = pendenze_da_quote(q, 6000);
  ASSERT_GE(p.size(), 3u);
  EXPECT_EQ(p.front().posizione, 0);
  EXPECT_EQ(p.front().per_mille, 10);
  EXPECT_EQ(p.back().per_mille, -5);
  for (size_t i = 1; i < p.size(); ++i) EXPECT_GT(p[i].posizione, p[i - 1].posizione);
  // Steep beyond the compiler's range is held to it; one height is no gradient.
  EXPECT_EQ(pendenze_da_quote({{0, 0}, {1000, 300}}, 1000).front().per_mille, 155);
  EXPECT_EQ(pendenze_da_quote({{0, 300}, {1000, 0}}, 1000).front().per_mille, -100);
  EXPECT_TRUE(pendenze_da_quote({{0, 5}}, 1000).empty());
}

TEST(PezziImporta, TempiDiPercorrenza) {
  // 10 km at 72 km/h (20 m/s) between two stops: 40 s to reach it (400 m),
  // 40 s to stop (400 m), 9.2 km at speed (460 s): 540 s.
  linea_importata l;
  l.limiti = {{0, 72}};
  l.stazioni = {{"A", 0, tipo_stazione::partenza, 400, 0, 0},
                {"B", 10000, tipo_stazione::arrivo, 400, 0, 0}};
  calcola_orario(l, 3600);
  EXPECT_NEAR(l.stazioni[1].orario, 3600 + 540, 1);
  EXPECT_EQ(l.stazioni[0].orario, 3600);
  EXPECT_EQ(l.orologio, 3570);
  // A halt in the middle: 290 s to it, 30 s there (its row holds the
  // departure), 290 s on.
  l.stazioni.insert(l.stazioni.begin() + 1, {"M", 5000, tipo_stazione::fermata, 200, 30, 0});
  calcola_orario(l, 0);
  EXPECT_NEAR(l.stazioni[1].orario, 290 + 30, 1);
  EXPECT_NEAR(l.stazioni[2].orario, 290 + 30 + 290, 1);
  EXPECT_EQ(l.orologio, 86400 - 30);
}

}  // namespace
}  // namespace scenario::importa
