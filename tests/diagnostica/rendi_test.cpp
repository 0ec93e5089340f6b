// The renderers: the text form (place, quoted row, caret and range, fix,
// notes), the JSON in the editor protocol's Diagnostic shape and the SARIF
// log with its required fields, all from the same diagnostics.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "diagnostica/motore.h"
#include "diagnostica/rendi_json.h"
#include "diagnostica/rendi_sarif.h"
#include "diagnostica/rendi_testo.h"
#include "diagnostica/spiega.h"
#include "strumenti/json_prova.h"

namespace scenario {
namespace {

const std::map<std::string, std::string> testi{
    {"T.txt", "[segnali]\nsegnale, 10700, 1\nsegnle, 10750, 2\n\tx\x1B[2J, 1\n"},
    {"L.txt", std::string(400, 'a') + "BERSAGLIO" + std::string(400, 'b') + "\n"},
};

diagnostico segnale_occupato() {
  diagnostico d;
  d.id = "segnale-occupato";
  d.codice_errore = 16;
  d.luogo = {"T.txt", 3, 1, 7};
  // Members set one by one: mingw-w64's g++ 12 at -O3 takes the braced
  // temporaries' strings for uninitialised (-Wmaybe-uninitialized).
  nota_diagnostico n;
  n.luogo = {"T.txt", 2, 1, 0};
  n.testo = "la cella e' del segnale della riga 2";
  d.note.push_back(std::move(n));
  correzione c;
  c.luogo = {"T.txt", 3, 1, 7};
  c.testo_nuovo = "segnale";
  d.correzioni.push_back(std::move(c));
  return d;
}

// Registers the diagnostics in order into an engine with no level choices and no limit, so each is
// kept at its default level.
motore_diagnostica motore_con(std::vector<diagnostico> v) {
  motore_diagnostica m({{}, 0});
  for (diagnostico& d : v) m.registra(std::move(d));
  return m;
}

// The four diagnostics cover a span with fix and note, control bytes in an argument and in the
// quoted row, a long line, and a line-0 error that names the file alone and quotes no row. The
// "dir/" argument prefixes every shown file name.
TEST(RendiTesto, RigaCitataConCursoreNoteECorrezioni) {
  diagnostico controllo;
  controllo.id = "avviso-sorgente";
  controllo.luogo = {"T.txt", 4, 2, 0};
  controllo.argomenti.push_back("parola chiave sconosciuta \"x\x1B[2J\"");
  diagnostico lungo;
  lungo.id = "lettura-dubbia";
  lungo.luogo = {"L.txt", 1, 401, 410};
  lungo.argomenti.push_back("bersaglio");
  diagnostico intero;
  intero.id = "generale-mancante";
  intero.codice_errore = 102;
  intero.luogo = {"L.txt", 0, 0, 0};
  const sorgenti_citate citate(testi);
  const std::string t =
      testo_diagnostici(motore_con({segnale_occupato(), controllo, lungo, intero}), citate, "dir/");
  // Window arithmetic: 80 a's before the target and 71 b's after it, so 80 + 9 + 71 = 160 bytes
  // between the "..." marks. The caret follows the 3 dots and 80 a's, hence 83 spaces.
  const std::string finestra_a = std::string(80, 'a');
  const std::string finestra_b = std::string(71, 'b');
  EXPECT_EQ(t,
            "dir/T.txt:3:1: errore 16: segnale su una cella occupata\n"
            "segnle, 10750, 2\n"
            "^~~~~~\n"
            "segnale\n"
            "dir/T.txt:2:1: nota: la cella e' del segnale della riga 2\n"
            "segnale, 10700, 1\n"
            "^\n"
            // The tab kept so the caret lines up; the escape sequence shown, not sent.
            "dir/T.txt:4:2: avviso: parola chiave sconosciuta \"x\\x1B[2J\"\n"
            "\tx\\x1B[2J, 1\n"
            "\t^\n"
            // A long line in a window around the column.
            "dir/L.txt:1:401: avviso: bersaglio\n"
            "..." +
                finestra_a + "BERSAGLIO" + finestra_b + "...\n" + std::string(83, ' ') +
                "^~~~~~~~~\n"
                "dir/L.txt: errore 102: [generale] mancante nel file sorgente della linea\n");
}

// With limit 1, the two extra copies become one trailing line giving their count and the option
// that shows them all.
TEST(RendiTesto, IlLimiteDiceQuantiNeRestano) {
  motore_diagnostica m({{}, 1});
  m.registra(segnale_occupato());
  m.registra(segnale_occupato());
  m.registra(segnale_occupato());
  const std::string t = testo_diagnostici(m, sorgenti_citate(testi), "");
  EXPECT_NE(t.find("compila_scenario: altri 2 diagnostici non mostrati "
                   "(--max-diagnostics=0 li mostra tutti)\n"),
            std::string::npos)
      << t;
  // When nothing was left out, there is no trailer line at all.
  EXPECT_EQ(riga_non_mostrati(0), "");
}

// The editor protocol's Diagnostic: 0-based line and character, a severity
// word, the id as code, the message, the file, notes and fixes with ranges.
TEST(RendiJson, FormaDelDiagnosticoDellEditor) {
  diagnostico fuori;  // a column past the line's end stays inside the line
  fuori.id = "avviso-sorgente";
  fuori.luogo = {"T.txt", 2, 99, 120};
  fuori.argomenti.push_back(
      "a\x9B"
      "b\xC2\x85");
  // The empty directory argument leaves file names unprefixed, so "file" reads plain T.txt.
  const std::string documento =
      json_diagnostici(motore_con({segnale_occupato(), fuori}), sorgenti_citate(testi), "");
  // errore_json must find nothing before parsing, so a malformed document fails here with its text
  // shown.
  ASSERT_EQ(prova::errore_json(documento), "") << documento;
  const auto j = nlohmann::json::parse(documento);
  ASSERT_EQ(j["diagnostics"].size(), 2u);
  EXPECT_EQ(j["errors"], 1);
  EXPECT_EQ(j["warnings"], 1);
  EXPECT_EQ(j["omitted"], 0);
  const auto intervallo = [](int l, int a, int b) {
    return nlohmann::json{{"start", {{"line", l}, {"character", a}}},
                          {"end", {{"line", l}, {"character", b}}}};
  };
  const auto& d = j["diagnostics"][0];
  EXPECT_EQ(d["range"], intervallo(2, 0, 6));
  EXPECT_EQ(d["severity"], "error");
  EXPECT_EQ(d["code"], "segnale-occupato");
  EXPECT_EQ(d["message"], "segnale su una cella occupata");
  EXPECT_EQ(d["file"], "T.txt");
  EXPECT_EQ(d["errorNumber"], 16);
  ASSERT_EQ(d["notes"].size(), 1u);
  EXPECT_EQ(d["notes"][0]["range"], intervallo(1, 0, 1));
  EXPECT_EQ(d["notes"][0]["message"], "la cella e' del segnale della riga 2");
  ASSERT_EQ(d["fixes"].size(), 1u);
  EXPECT_EQ(d["fixes"][0]["range"], intervallo(2, 0, 6));
  EXPECT_EQ(d["fixes"][0]["newText"], "segnale");
  const auto& w = j["diagnostics"][1];
  EXPECT_EQ(w["severity"], "warning");
  EXPECT_EQ(w["range"], intervallo(1, 17, 17));
  // C1 controls, raw or in UTF-8, reach the JSON as text, never as themselves.
  EXPECT_EQ(w["message"], "a\\x9Bb\\xC2\\x85");
  // The whole file: the start of the file.
  diagnostico intero;
  intero.id = "linea-mancante";
  intero.codice_errore = 101;
  intero.luogo = {"L.txt", 0, 0, 0};
  // The result is dumped and reparsed so that it compares with the expectation as plain parsed
  // JSON.
  EXPECT_EQ(nlohmann::json::parse(intervallo_lsp(intero.luogo, sorgenti_citate(testi)).dump()),
            intervallo(0, 0, 0));
}

// SARIF 2.1.0: version, $schema, runs[].tool.driver.name and rules, results
// with ruleId, level, message.text and physical locations (1-based).
TEST(RendiSarif, CampiRichiesti) {
  // The directory "mia dir/" holds a space, so the artifact URI must come out percent-encoded.
  // "1.2.3" must reappear as the driver's version.
  const std::string documento = sarif_diagnostici(motore_con({segnale_occupato()}),
                                                  sorgenti_citate(testi), "mia dir/", "1.2.3");
  ASSERT_EQ(prova::errore_json(documento), "") << documento;
  const auto j = nlohmann::json::parse(documento);
  EXPECT_EQ(j["version"], "2.1.0");
  EXPECT_TRUE(j["$schema"].is_string());
  ASSERT_EQ(j["runs"].size(), 1u);
  const auto& driver = j["runs"][0]["tool"]["driver"];
  EXPECT_EQ(driver["name"], "compila_scenario");
  EXPECT_EQ(driver["version"], "1.2.3");
  ASSERT_TRUE(driver["rules"].is_array());
  // Every rule must carry a string id, a short description and a default level among error,
  // warning and note. The loop also confirms that segnale-occupato is among the rules.
  bool trovata = false;
  for (const auto& r : driver["rules"]) {
    ASSERT_TRUE(r["id"].is_string());
    ASSERT_TRUE(r["shortDescription"]["text"].is_string());
    const std::string livello = r["defaultConfiguration"]["level"];
    EXPECT_TRUE(livello == "error" || livello == "warning" || livello == "note");
    trovata = trovata || r["id"] == "segnale-occupato";
  }
  EXPECT_TRUE(trovata);
  ASSERT_EQ(j["runs"][0]["results"].size(), 1u);
  const auto& r = j["runs"][0]["results"][0];
  EXPECT_EQ(r["ruleId"], "segnale-occupato");
  // ruleIndex must point into the driver's rules array at the same rule that ruleId names.
  EXPECT_EQ(driver["rules"][r["ruleIndex"].get<size_t>()]["id"], "segnale-occupato");
  EXPECT_EQ(r["level"], "error");
  EXPECT_EQ(r["message"]["text"], "errore 16: segnale su una cella occupata");
  const auto& luogo = r["locations"][0]["physicalLocation"];
  EXPECT_EQ(luogo["artifactLocation"]["uri"], "mia%20dir/T.txt");
  // SARIF keeps the 1-based line and columns of the source location, unlike the editor JSON.
  EXPECT_EQ(luogo["region"]["startLine"], 3);
  EXPECT_EQ(luogo["region"]["startColumn"], 1);
  EXPECT_EQ(luogo["region"]["endColumn"], 7);
  EXPECT_EQ(r["relatedLocations"][0]["physicalLocation"]["region"]["startLine"], 2);
  const auto& sostituzione = r["fixes"][0]["artifactChanges"][0]["replacements"][0];
  EXPECT_EQ(sostituzione["insertedContent"]["text"], "segnale");
  EXPECT_EQ(sostituzione["deletedRegion"]["startColumn"], 1);
  // uri_relativo percent-encodes the space, each byte of a multi-byte character and the percent
  // sign itself, but keeps the slash.
  EXPECT_EQ(uri_relativo("a b/\xC3\xA0%.txt"), "a%20b/%C3%A0%25.txt");
}

TEST(Spiega, SpiegazioneEsempiOElenco) {
  // An explanation opens with the id, its error number and its message, then shows wrong and right
  // examples indented by four spaces.
  const std::string t = spiegazione_id("segnale-occupato");
  EXPECT_EQ(t.rfind("segnale-occupato (errore 16): segnale su una cella occupata\n\n", 0), 0u) << t;
  EXPECT_NE(t.find("\nSbagliato:\n    segnale, 10700, ...\n    segnale, 10700, ...\n"),
            std::string::npos)
      << t;
  EXPECT_NE(t.find("\nGiusto:\n    segnale, 10700, ...\n    segnale, 12700, ...\n"),
            std::string::npos)
      << t;
  // A warning's explanation mentions the -A option that allows it. An unknown id gives an empty
  // string.
  EXPECT_NE(spiegazione_id("avviso-sorgente").find("-A avviso-sorgente"), std::string::npos);
  EXPECT_EQ(spiegazione_id("non-esiste"), "");
  // The list indents an id by two spaces and gives its error number in brackets.
  EXPECT_NE(elenco_id().find("  stazioni-vicine (errore 22): "), std::string::npos);
}

}  // namespace
}  // namespace scenario
