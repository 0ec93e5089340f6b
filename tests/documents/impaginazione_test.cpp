// The layout helpers: names in mixed case and shortened to fit, cells, times
// to the half minute, kilometric values, ruled lines.
#include "documents/impaginazione.h"

#include <gtest/gtest.h>

#include <string>

namespace scenario {
namespace {

TEST(Impaginazione, LettereMiste) {
  struct caso {
    const char* nome;
    const char* atteso;
  };
  for (const caso& c : std::initializer_list<caso>{
           {"TALMES", "Talmes"},
           {"S.ROMOLO ALTO", "S.Romolo Alto"},
           {"MOTTA-CRESTE", "Motta-Creste"},
           {"P.M. KM 11.959", "P.M. Km 11.959"},
           {"SANT'ANNA", "Sant'Anna"},
           {"cascine torbe", "Cascine Torbe"},
           {"", ""},
       }) {
    EXPECT_EQ(lettere_miste(c.nome), c.atteso) << c.nome;
  }
}

TEST(Impaginazione, UnNomeLungoSiAbbreviaSenzaTagliarloAMeta) {
  struct caso {
    const char* nome;
    size_t massimo;
    const char* atteso;
  };
  for (const caso& c : std::initializer_list<caso>{
           {"Talmes", 26, "Talmes"},
           {"S.Romolo Alto", 11, "S.Romolo A."},
           {"S.Romolo Alto", 8, "S.R. A."},
           {"Pontressa Superiore", 16, "Pontressa S."},
           // The first word is never an initial: the text is cut to a dot.
           {"Brossalenta Alta", 5, "Bros."},
           {"Brossalentaxxxxxxxxx", 8, "Brossal."},
           {"A B C D", 3, "A."},
           {"Motta", 0, ""},
       }) {
    const std::string r = abbrevia(c.nome, c.massimo);
    EXPECT_EQ(r, c.atteso) << c.nome << " in " << c.massimo;
    EXPECT_LE(r.size(), c.massimo) << c.nome;
  }
  // Linear on a huge name: it is shortened, never left over its room.
  const std::string enorme(65535, 'A');
  EXPECT_EQ(abbrevia(enorme, 26).size(), 26u);
  std::string parole;
  for (int i = 0; i < 10000; ++i) parole += "ABC ";
  EXPECT_LE(abbrevia(parole, 26).size(), 26u);
}

TEST(Impaginazione, DueStazioniNellaCellaDelModulo) {
  struct caso {
    const char* a;
    const char* b;
    const char* atteso;
  };
  for (const caso& c : std::initializer_list<caso>{
           {"Talmes", "Ulmide", "Talmes - Ulmide"},
           // The longer gives way, the other stays whole when it can.
           {"Motta-Creste", "S.Romolo Alto", "Motta-Creste - S.Romolo A."},
           {"Savogno", "Pontressa Superiore", "Savogno - Pontressa S."},
           {"Pontressa Superiore Vecchia", "Celero", "Pontressa S. V. - Celero"},
           // Both too long: the longer keeps half the room, the other the rest.
           {"Alpe Granda Di Sopra Vecchia", "Lavine Di Sotto Nuova", "Alpe G. Di. - Lavine Di S."},
       }) {
    const std::string r = coppia_abbreviata(c.a, c.b, 26);
    EXPECT_EQ(r, c.atteso);
    EXPECT_LE(r.size(), 26u) << r;
  }
}

TEST(Impaginazione, OrariAlMezzoMinuto) {
  struct caso {
    int64_t secondi;
    const char* atteso;
  };
  for (const caso& c : std::initializer_list<caso>{
           {17 * 3600 + 34 * 60, "17.34"},
           {17 * 3600 + 46 * 60 + 30, "17.46+"},
           {17 * 3600 + 46 * 60 + 59, "17.46+"},
           {17 * 3600 + 46 * 60 + 29, "17.46"},
           {0, "00.00"},
           {25 * 3600 + 60, "01.01"},  // on the 24-hour clock
           {-60, "23.59"},
       }) {
    EXPECT_EQ(orario_testo(c.secondi), c.atteso) << c.secondi;
  }
  // The arrival of a stop: 18.06 less 230 s is 18.02.10, shown 18.02.
  EXPECT_EQ(orario_testo(al_mezzo_minuto(18 * 3600 + 6 * 60 - 230)), "18.02");
  EXPECT_EQ(al_mezzo_minuto(-1), -30);
}

TEST(Impaginazione, ValoriChilometrici) {
  EXPECT_EQ(km_decimali(0), "0.000");
  EXPECT_EQ(km_decimali(82850), "82.850");
  EXPECT_EQ(km_decimali(-7000), "-7.000");
  EXPECT_EQ(km_piu_metri(74900), "74+900");
  EXPECT_EQ(km_piu_metri(11959), "11+959");
  EXPECT_EQ(km_decimali(INT64_MIN), "-9223372036854775.808");
}

TEST(Impaginazione, CelleERighe) {
  EXPECT_EQ(in_cella("7", 5, 12), "     7      ");
  EXPECT_EQ(in_cella("12345678", 5, 12), "    12345678");  // moved left to fit
  EXPECT_EQ(in_cella("troppo lungo", 0, 5), "troppo lungo");
  EXPECT_EQ(a_destra("50", 3, 9), "    50   ");
  EXPECT_EQ(a_destra("0.000", 2, 10), "   0.000  ");
  EXPECT_EQ(al_centro("120%", 14), "     120%     ");
  EXPECT_EQ(al_centro("V140 C", 14), "    V140 C    ");
  EXPECT_EQ(bordo_tabella({3, 28, 12, 10, 9, 12}), "  " + std::string(79, '_'));
  EXPECT_EQ(riga_piena({5, 5}, '-'), " |-----|-----|");
  EXPECT_EQ(pulito("A\r\nB\tC\x7f"), "A  B C ");
  EXPECT_EQ(componi_righe({"a", ""}), "a\r\n\r\n");
}

}  // namespace
}  // namespace scenario
