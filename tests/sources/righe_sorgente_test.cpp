// The one table of row kinds: the parser's keyword tests, the nearest
// keyword for a slip, and docs/sorgenti.md, which must list exactly the
// keywords the parser knows.
#include "sources/righe_sorgente.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace scenario {
namespace {

// A row kind as the reference lists it: its section, words, exactness, and
// the example written beside it.
struct riga_doc {
  // Rows are kept only while one of the three headings matched in righe_del_riferimento is the
  // latest heading, so every row carries one of those three sections.
  sezione_sorgente sezione;
  // Every backquoted word of the first column, as a set, so the order and any repeat in the
  // reference do not count.
  std::set<std::string> parole;
  // True when the first column contains "(exact)" anywhere.
  bool esatto;
  // The first backquoted text of the second column, or empty when that column has none.
  std::string esempio;
};

// Pairs backquotes left to right, first with second and third with fourth, and returns the text
// inside each pair; a last backquote with no partner is dropped. For "`a`b`" the pair at 0 and 2
// gives "a", the search then resumes at 4, finds no closing backquote and stops.
std::vector<std::string> tra_apici(const std::string& t) {
  std::vector<std::string> v;
  // The step searches again from j + 1, so text between two quoted words is never taken as a word.
  for (size_t i = t.find('`'); i != std::string::npos; i = t.find('`', i)) {
    const size_t j = t.find('`', i + 1);
    if (j == std::string::npos) break;
    v.push_back(t.substr(i + 1, j - i - 1));
    i = j + 1;
  }
  return v;
}

std::vector<riga_doc> righe_del_riferimento() {
  // EXPECT rather than ASSERT: a missing reference gives an empty list, and the comparison with
  // the parser's table then fails as well.
  std::ifstream f(std::string(SCENARIO_RADICE) + "/docs/sorgenti.md");
  EXPECT_TRUE(f.good());
  std::vector<riga_doc> v;
  std::optional<sezione_sorgente> sezione;
  std::string riga;
  while (std::getline(f, riga)) {
    // Any heading ends the current section; only the three exact headings below open a new one, so
    // rows under every other heading are skipped.
    if (riga.rfind("#", 0) == 0) {
      sezione.reset();
      if (riga == "### Rows of [generale] (line source)")
        sezione = sezione_sorgente::generale_linea;
      if (riga == "### Rows of the body (line source)") sezione = sezione_sorgente::corpo_linea;
      if (riga == "### Rows of the train-run source") sezione = sezione_sorgente::corpo_treno;
    }
    // Only table rows whose first cell opens with a backquote are read; the header and separator
    // rows of a table do not.
    if (!sezione || riga.rfind("| `", 0) != 0) continue;
    // The first column runs from index 2 to the first " | ", the second up to the next one; if no
    // second separator exists, substr takes the rest of the line.
    const size_t fine_prima = riga.find(" | ", 2);
    const size_t fine_seconda = riga.find(" | ", fine_prima + 3);
    const std::string prima = riga.substr(2, fine_prima - 2);
    const std::vector<std::string> parole = tra_apici(prima);
    const std::vector<std::string> esempio =
        tra_apici(riga.substr(fine_prima, fine_seconda - fine_prima));
    // A row such as "| `pendenza` | `pendenza, 500, 3` |" gives words {"pendenza"}, not exact,
    // example "pendenza, 500, 3".
    v.push_back({*sezione,
                 {parole.begin(), parole.end()},
                 prima.find("(exact)") != std::string::npos,
                 esempio.empty() ? std::string() : esempio[0]});
  }
  return v;
}

// Builds the same (section, words, exactness) key from the parser's table and from the reference,
// then asks for equal sets: nothing missing and nothing extra.
TEST(RigheSorgente, IlRiferimentoElencaEsattamenteLeParoleDelParser) {
  using chiave = std::tuple<sezione_sorgente, std::set<std::string>, bool>;
  std::set<chiave> attese;
  for (const tipo_riga& t : tipi_riga) {
    std::set<std::string> parole;
    for (const std::string_view p : t.parole) {
      // Empty word slots are left out of the key, so only written words are compared.
      if (!p.empty()) parole.insert(std::string(p));
    }
    attese.insert({t.sezione, parole, t.esatto});
  }
  std::set<chiave> lette;
  for (const riga_doc& r : righe_del_riferimento()) {
    // A false second member means the reference lists the same kind twice; the failure shows that
    // row's example.
    EXPECT_TRUE(lette.insert({r.sezione, r.parole, r.esatto}).second) << r.esempio;
    // The example row starts with a keyword field that its own section reads.
    EXPECT_TRUE(riconosciuta(r.esempio.substr(0, r.esempio.find(',')), r.sezione)) << r.esempio;
  }
  // Set equality: each parser kind appears in the reference, and the reference lists no kind the
  // parser lacks.
  EXPECT_EQ(lette, attese);
}

// Each entry's written form is recognised as its own kind, and tipo_di returns that very entry,
// compared by address, not an equal copy.
TEST(RigheSorgente, OgniScrittaELaSuaRiga) {
  for (const tipo_riga& t : tipi_riga) {
    EXPECT_TRUE(riconosce(t.scritta, t.quale)) << t.scritta;
    EXPECT_EQ(&tipo_di(t.quale), &t);
  }
}

// Swapped or missing letters and a different case map to the keyword of the given section; an
// empty expectation means no suggestion at all, as for a keyword of another section or a
// 10000-character field.
TEST(RigheSorgente, LaParolaPiuVicinaAUnoSbaglio) {
  struct caso {
    std::string campo;
    sezione_sorgente sezione;
    std::string attesa;  // empty: nothing close
  };
  const caso casi[] = {
      {"segnael", sezione_sorgente::corpo_treno, "segnale"},
      {"stazoine", sezione_sorgente::corpo_treno, "stazione"},
      {"pendneza", sezione_sorgente::corpo_linea, "pendenza"},
      {"cruvad5", sezione_sorgente::corpo_linea, "curvad5"},
      // A curve keeps its side and class: "s" anywhere is a left-hand curve.
      {"cruvas5", sezione_sorgente::corpo_linea, "curvas5"},
      {"CRUVAS4", sezione_sorgente::corpo_linea, "curvas4"},
      {"cruvad", sezione_sorgente::corpo_linea, "curvad"},
      {"velocta", sezione_sorgente::corpo_treno, "velocita"},
      {"numero vettrue", sezione_sorgente::corpo_treno, "numero vetture"},
      {"lungheza percorso", sezione_sorgente::generale_linea, "lunghezza percorso"},
      {"Sfondo uno", sezione_sorgente::generale_linea, "sfondo uno"},
      {"banana", sezione_sorgente::corpo_treno, ""},
      {"segnale", sezione_sorgente::corpo_linea, ""},
      {std::string(10000, 'x'), sezione_sorgente::corpo_linea, ""},
  };
  for (const caso& c : casi) EXPECT_EQ(piu_vicina(c.campo, c.sezione), c.attesa) << c.campo;
  // Headings are matched with their brackets, and the suggestion comes back bracketed too; an
  // unrelated heading gets none.
  EXPECT_EQ(intestazione_piu_vicina("[generle]", false), "[generale]");
  EXPECT_EQ(intestazione_piu_vicina("[pendnze]", true), "[pendenze]");
  EXPECT_EQ(intestazione_piu_vicina("[qualcosa]", true), "");
}

}  // namespace
}  // namespace scenario
