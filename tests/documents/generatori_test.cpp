// The documents of scenarios other than the built-in one, compiled in memory:
// every table line of its width with its "|" where the headings put them,
// and each station, time, restriction and kilometric value where the
// sources put it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "compila_prova.h"
#include "documenti_prova.h"
#include "documents/dati_rallentamenti.h"

namespace scenario {
namespace {

using namespace prova;

// ---- Layout -----------------------------------------------------------------

// The table of a document: its last run of lines that begin with " |" (the
// card's header boxes come before it).
std::vector<std::string> tabella_di(const std::vector<std::string>& righe) {
  std::vector<std::string> t;
  bool dentro = false;
  for (const std::string& r : righe) {
    const bool di_tabella = r.rfind(" |", 0) == 0;
    // A table line after a non-table line starts a new run and drops the earlier one. So the
    // header boxes, which come first, are thrown away once the main table begins.
    if (di_tabella && !dentro) t.clear();
    if (di_tabella) t.push_back(r);
    dentro = di_tabella;
  }
  return t;
}

// An empty table fails at once. Otherwise every line must have exactly the given byte width and
// its "|" at exactly the given columns.
void controlla_tabella(const std::vector<std::string>& t, size_t larghezza,
                       const std::vector<size_t>& barre) {
  ASSERT_FALSE(t.empty());
  for (const std::string& r : t) {
    EXPECT_EQ(r.size(), larghezza) << r;
    EXPECT_EQ(colonne_delle_barre(r), barre) << r;
  }
}

// 1-based columns of each line's "|". The leading " |" puts the first at 2, and the last sits on
// the final byte: 86 for the card, 82 for the form.
const std::vector<size_t> barre_scheda{2, 8, 14, 25, 31, 60, 80, 86};
const std::vector<size_t> barre_modulo{2, 6, 35, 48, 59, 69, 82};

// ---- Content ----------------------------------------------------------------

struct riga_scheda {
  // The card cells a test reads. The times cell is kept untrimmed so its spacing can be compared.
  std::string limite, marcia, km, luogo, orario;
};

// The card's body rows (not the rules), cells trimmed.
std::vector<riga_scheda> corpo_scheda(const std::string& testo) {
  // Trims spaces at both ends. On an all-space cell the first erase clears it, and the second sees
  // npos + 1 = 0 and erases nothing more.
  const auto spoglio = [](std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  };
  std::vector<riga_scheda> v;
  const std::vector<std::string> t = tabella_di(righe_del_file(testo));
  // Skips the first three table lines and the last one. Only seven-cell lines that are not "-----"
  // rulers are kept; cells 3 and 6 are never read.
  for (size_t i = 3; i + 1 < t.size(); ++i) {
    const std::vector<std::string> c = celle(t[i]);
    if (c.size() != 7 || c[0] == "-----") continue;
    v.push_back({spoglio(c[0]), spoglio(c[1]), spoglio(c[2]), spoglio(c[4]), c[5]});
  }
  return v;
}

// Linear search by trimmed place name, returning null when absent; the callers assert before
// dereferencing.
const riga_scheda* riga_di(const std::vector<riga_scheda>& v, const std::string& luogo) {
  for (const riga_scheda& r : v)
    if (r.luogo == luogo) return &r;
  return nullptr;
}

struct riga_modulo {
  std::string numero, stazioni, cippo, velocita, lunghezza, prescrizione;
};

std::vector<riga_modulo> righe_modulo(const std::string& testo) {
  const auto spoglio = [](std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  };
  std::vector<riga_modulo> v;
  const std::vector<std::string> t = tabella_di(righe_del_file(testo));
  // The form's body starts after four lines and stops before the last one. Lines without six cells
  // or with an empty first cell (the blank rows) are skipped.
  for (size_t i = 4; i + 1 < t.size(); ++i) {
    const std::vector<std::string> c = celle(t[i]);
    if (c.size() != 6 || spoglio(c[0]).empty()) continue;
    v.push_back(
        {spoglio(c[0]), spoglio(c[1]), spoglio(c[2]), spoglio(c[3]), spoglio(c[4]), spoglio(c[5])});
  }
  return v;
}

// ---- The scenarios ----------------------------------------------------------

// The built-in train-run source with its station rows replaced by n stations
// 2400 m apart, a timetable at each fifth, and without signals (their cells
// would meet the new stations').
std::string treno_con_stazioni(int n) {
  std::string t = testo_treno();
  const size_t da = t.find("[stazioni]");
  const size_t a = t.find("[rallentamenti]");
  std::string stazioni = "[stazioni]\r\n";
  for (int i = 0; i < n; ++i) {
    // Times start at 17:34 and step 150 s per station. For example, index 39 gives 63240 + 5850 =
    // 69090 s, 19:11:30, which the card prints as 19.11.
    const int ora = 17 * 3600 + 34 * 60 + i * 150;
    // The first, the last and every fifth station get a time and a 30 s stop; the rest get zeros
    // in those fields.
    const bool orario = i == 0 || i == n - 1 || i % 5 == 0;
    char riga[160];
    std::snprintf(riga, sizeof riga,
                  "stazione, %7d, 22,  400,  1, 0, 0,  2,1,0,  2,1,1, %4d, %3d,%2d, 0, "
                  "STAZIONE %02d\r\n",
                  i * 2400, orario ? 30 : 0, orario ? ora / 3600 : 0, orario ? ora % 3600 / 60 : 0,
                  i + 1);
    stazioni += riga;
  }
  // The generated rows replace everything from [stazioni] up to [rallentamenti]. Both positions
  // are found in the text before it is spliced.
  t = t.substr(0, da) + stazioni + t.substr(a);
  const size_t segnali = t.find("[segnali]");
  const size_t codici = t.find("[codici]");
  // Everything from [segnali] up to [codici] is dropped, so the scenario has no signals.
  t = t.substr(0, segnali) + t.substr(codici);
  // The slowdowns would meet the stations' cells too: one stays.
  const size_t r = t.find("[rallentamenti]");
  const size_t fine_r = t.find("[codici]");
  // The slowdown section is rebuilt with a single row at 50100.
  return t.substr(0, r) + "[rallentamenti]\r\nrallentamento,   50100,    15,  100, 1,  0,  0\r\n" +
         t.substr(fine_r);
}

// One scenario: the line and train sources, an optional document source, and checks that run after
// the shared layout checks.
struct scenario_prova {
  const char* nome;
  std::string linea;
  std::string treno;
  std::optional<std::string> documenti;
  std::function<void(const compilato&)> controlla;
};

TEST(Generatori, ScenariCompilatiInMemoria) {
  const std::string documenti = testo_documenti();
  const std::vector<scenario_prova> scenari = {
      {"un orario cambiato", testo_linea(),
       sostituito(testo_treno(), "30,  17,47, 0, ULMIDE", "30,  17,52, 0, ULMIDE"), documenti,
       [](const compilato& c) {
         const auto v = corpo_scheda(c.testi.scheda);
         const riga_scheda* u = riga_di(v, "ULMIDE");
         ASSERT_NE(u, nullptr);
         // The 17.52 departure with a 30 s stop gives an arrival of 17.51.30, printed as 17.51
         // with its seconds dropped.
         EXPECT_EQ(u->orario, " 17.51+      17.52 ");
         EXPECT_EQ(u->km, "11.400");
       }},
      {"un rallentamento nuovo fra due stazioni", testo_linea(),
       sostituito(testo_treno(), "rallentamento,   50050,",
                  "rallentamento,   40000,    60,  200, 0,  1,  0\r\nrallentamento,   50050,"),
       documenti,
       [](const compilato& c) {
         // The added slowdown at 40000 makes six form rows. It sorts third in route order, between
         // Alpe Granda and Lavine.
         const auto m = righe_modulo(c.testi.rallentamenti);
         ASSERT_EQ(m.size(), 6u);
         EXPECT_EQ(m[2].numero, "3");
         EXPECT_EQ(m[2].stazioni, "Alpe Granda - Lavine");
         EXPECT_EQ(m[2].cippo, "60");  // 59.500 where the values fall
         EXPECT_EQ(m[2].velocita, "60");
         EXPECT_EQ(m[2].lunghezza, "200");
         EXPECT_EQ(m[2].prescrizione, "---");
         EXPECT_EQ(m[3].stazioni, "Savogno - Pontressa");
         EXPECT_EQ(m[3].prescrizione, "A");
         // Six rows and their blank ones still leave the body its 21 lines.
         EXPECT_EQ(righe_del_file(c.testi.rallentamenti).size(), 41u);
       }},
      {"una stazione rinominata", testo_linea(),
       sostituito(testo_treno(), "0, PONTRESSA", "0, PONTRESSA SUPERIORE"), documenti,
       [](const compilato& c) {
         const auto v = corpo_scheda(c.testi.scheda);
         const riga_scheda* p = riga_di(v, "PONTRESSA SUPERIORE");
         ASSERT_NE(p, nullptr);
         EXPECT_EQ(p->km, "45.200");
         EXPECT_EQ(p->marcia, "75");
         const auto m = righe_modulo(c.testi.rallentamenti);
         ASSERT_EQ(m.size(), 5u);
         // The form shortens the renamed station's added word to "S." in both station pairs it
         // belongs to.
         EXPECT_EQ(m[2].stazioni, "Savogno - Pontressa S.");
         EXPECT_EQ(m[3].stazioni, "Pontressa S. - Celero");
       }},
      {"una quarta tratta chilometrica", testo_linea(), testo_treno(),
       sostituito(documenti, "progressiva,    87450,",
                  "progressiva,    50000,    40000,  0\r\nprogressiva,    87450,"),
       [](const compilato& c) {
         const auto v = corpo_scheda(c.testi.scheda);
         const riga_scheda* s = riga_di(v, "SAVOGNO");
         const riga_scheda* p = riga_di(v, "PONTRESSA");
         const riga_scheda* m = riga_di(v, "MORLA");
         ASSERT_TRUE(s && p && m);
         EXPECT_EQ(s->km, "51.600");  // 99500 - 47900, falling
         EXPECT_EQ(p->km, "14.300");  // 54300 - 40000, rising
         EXPECT_EQ(m->km, "0.000");
         // Counts the card's " |-----|" ruler lines; with the added stretch three are expected.
         size_t righelli = 0;
         for (const std::string& r : righe_del_file(c.testi.scheda))
           righelli += r.rfind(" |-----|", 0) == 0;
         EXPECT_EQ(righelli, 3u);
         const auto r = righe_modulo(c.testi.rallentamenti);
         ASSERT_EQ(r.size(), 5u);
         EXPECT_EQ(r[2].cippo, "10");  // 10.050 where the values rise
         EXPECT_EQ(r[3].cippo, "21");
       }},
      {"40 stazioni", testo_linea(), treno_con_stazioni(40), std::nullopt,
       [](const compilato& c) {
         const auto v = corpo_scheda(c.testi.scheda);
         for (int i = 0; i < 40; ++i) {
           char nome[16];
           std::snprintf(nome, sizeof nome, "STAZIONE %02d", i + 1);
           const riga_scheda* r = riga_di(v, nome);
           ASSERT_NE(r, nullptr) << nome;
           // The route's own stretches: rising to 14700, then 99500 - p,
           // then from 87900 95900 - p.
           const int p = i * 2400;
           // For example, i = 5 gives p = 12000, below 14700, so 12.000. i = 10 gives 99500 -
           // 24000 = 75.500. i = 39 gives p = 93600, past 87900, so 95900 - 93600 = 2.300.
           const int km = p < 14700 ? p : p < 87900 ? 99500 - p : 95900 - p;
           char atteso[16];
           std::snprintf(atteso, sizeof atteso, "%d.%03d", km / 1000, km % 1000);
           EXPECT_EQ(r->km, atteso) << nome;
         }
         // 40 stations and the four speed changes, in route order.
         EXPECT_EQ(v.size(), 44u);
         // The first station has only a departure, at the right of its 19-character cell; the last
         // has only an arrival, at the left.
         EXPECT_EQ(v.front().orario, "             17.34 ");
         EXPECT_EQ(v.back().luogo, "STAZIONE 40");
         // 17.34 + 39 x 150 s, the seconds left out of the rows.
         EXPECT_EQ(v.back().orario, " 19.11             ");
         const riga_scheda* s6 = riga_di(v, "STAZIONE 06");
         ASSERT_NE(s6, nullptr);
         // 17.46 less a 30 s stop.
         EXPECT_EQ(s6->orario, " 17.45+      17.46 ");
         const auto m = righe_modulo(c.testi.rallentamenti);
         ASSERT_EQ(m.size(), 1u);
         // The kept slowdown at 50100 lies between Stazione 21 at 20 x 2400 = 48000 and Stazione
         // 22 at 50400. The form writes the names in mixed case.
         EXPECT_EQ(m[0].stazioni, "Stazione 21 - Stazione 22");
       }},
      {"nessuna sorgente dei documenti", testo_linea(), testo_treno(), std::nullopt,
       [](const compilato& c) {
         // The form needs nothing the sources lack.
         EXPECT_EQ(c.testi.rallentamenti, componi_testo(righe_rallentamenti()));
         const auto v = corpo_scheda(c.testi.scheda);
         const riga_scheda* t = riga_di(v, "TALMES");
         const riga_scheda* u = riga_di(v, "ULMIDE");
         const riga_scheda* m = riga_di(v, "MOTTA-CRESTE");
         ASSERT_TRUE(t && u && m);
         EXPECT_EQ(t->orario, std::string(19, ' '));
         EXPECT_EQ(u->orario, " 17.46+      17.47 ");
         EXPECT_EQ(m->km, "82.850");
         EXPECT_EQ(v.front().limite, "80");
         EXPECT_EQ(v.front().marcia, "");
         EXPECT_NE(riga_di(v, "Imbocco gall. CRESTA ROSSA"), nullptr);
         const std::vector<std::string> n = righe_del_file(c.testi.note);
         ASSERT_GE(n.size(), 6u);
         EXPECT_EQ(n[0], "              Treno 31457 sul percorso Brossalenta - Morla");
         EXPECT_EQ(n[4],
                   " - Percorso di 96 km da Brossalenta a Morla, con 18 stazioni. Partenza alle");
         EXPECT_EQ(n.back(), " - 5 rallentamenti in vigore: vedi l'ordine di rallentamento.");
       }},
  };
  // Each scenario first gets the shared layout rules: card table width 86, form width 82 and note
  // lines of at most 78 bytes. Then its own checks run.
  for (const scenario_prova& x : scenari) {
    SCOPED_TRACE(x.nome);
    // A present document source is passed by pointer and an absent one as nullptr; compila then
    // skips reading a document source.
    const compilato c = compila(x.linea, x.treno, x.documenti ? &*x.documenti : nullptr);
    const std::vector<std::string> scheda = righe_del_file(c.testi.scheda);
    const std::vector<std::string> modulo = righe_del_file(c.testi.rallentamenti);
    controlla_tabella(tabella_di(scheda), 86, barre_scheda);
    controlla_tabella(tabella_di(modulo), 82, barre_modulo);
    for (const std::string& r : righe_del_file(c.testi.note)) EXPECT_LE(r.size(), 78u) << r;
    x.controlla(c);
  }
}

}  // namespace
}  // namespace scenario
