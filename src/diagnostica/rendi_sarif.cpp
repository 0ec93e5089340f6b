/*
 * Builds one SARIF log from the engine: the whole catalogue becomes the driver's rules, and each
 * kept diagnostic becomes a result naming its rule by id and, when the catalogue holds it, by
 * index. Places reuse `intervallo_lsp` from the JSON form, so both outputs clamp ranges alike, and
 * the columns are then shifted back to 1-based. File names are percent-encoded by `uri_relativo`,
 * and diagnostics past the limit appear only as an omitted count in the run's properties.
 */
#include "diagnostica/rendi_sarif.h"

#include <nlohmann/json.hpp>

#include "diagnostica/catalogo.h"
#include "diagnostica/messaggio.h"
#include "diagnostica/rendi_json.h"
#include "diagnostica/testo.h"

namespace scenario {

namespace {

using json = nlohmann::ordered_json;

// SARIF's level names; a note is "note" there too.
const char* livello_sarif(gravita g) {
  return g == gravita::errore ? "error" : g == gravita::avviso ? "warning" : "note";
}

// A place: the file always, the region only for a row (SARIF's lines start at 1).
json luogo_fisico(const intervallo_sorgente& l, const sorgenti_citate& sorgenti,
                  const std::string& prefisso) {
  // The prefix is joined before encoding, so a space in the directory also becomes %20.
  json p{{"artifactLocation", {{"uri", uri_relativo(prefisso + l.file)}}}};
  if (l.riga >= 1) {
    // The same clamped range as the JSON form, back to 1-based columns.
    const json r = intervallo_lsp(l, sorgenti);
    // `startLine` stays the 1-based row, while a character of 4 from `intervallo_lsp` becomes
    // column 5.
    p["region"] = json{{"startLine", l.riga},
                       {"startColumn", r["start"]["character"].get<size_t>() + 1},
                       {"endColumn", r["end"]["character"].get<size_t>() + 1}};
  }
  return p;
}

json regole() {
  json r = json::array();
  for (const voce_catalogo& v : catalogo()) {
    r.push_back(json{{"id", v.id},
                     {"shortDescription", {{"text", v.messaggio}}},
                     {"fullDescription", {{"text", v.spiegazione}}},
                     {"defaultConfiguration", {{"level", livello_sarif(v.livello)}}}});
  }
  return r;
}

// The rule's place in the catalogue; -1 for an id it lacks.
int indice_regola(std::string_view id) {
  // Counts entries in the same catalogue order that `regole()` emits them, so the index points at
  // the matching rule; the scan is repeated for each result.
  int i = 0;
  for (const voce_catalogo& v : catalogo()) {
    if (v.id == id) return i;
    ++i;
  }
  return -1;
}

}  // namespace

std::string uri_relativo(std::string_view nome) {
  // Every other byte becomes % followed by two upper-case hex digits: a space (0x20) becomes %20,
  // and a non-ASCII character has each of its UTF-8 bytes encoded in turn.
  static constexpr char cifre[] = "0123456789ABCDEF";
  std::string r;
  for (const char ch : nome) {
    // The unsigned cast keeps `c >> 4` within 0 to 15 for bytes above 0x7F, where a signed char
    // would give a negative index into `cifre`.
    const auto c = static_cast<unsigned char>(ch);
    const bool libero = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                        c == '/';
    if (libero) {
      r += ch;
    } else {
      r += '%';
      r += cifre[c >> 4];
      r += cifre[c & 15];
    }
  }
  return r;
}

std::string sarif_diagnostici(const motore_diagnostica& m, const sorgenti_citate& sorgenti,
                              const std::string& prefisso, std::string_view versione) {
  json risultati = json::array();
  for (const diagnostico_livellato& x : m.tenuti()) {
    const diagnostico& d = x.d;
    json r{{"ruleId", stampabile(d.id)},
           {"level", livello_sarif(x.livello)},
           {"message", {{"text", stampabile(testo_livellato(d, x.livello))}}}};
    if (const int i = indice_regola(d.id); i >= 0) r["ruleIndex"] = i;
    json luoghi = json::array();
    // A diagnostic with no file gets an empty `locations` array.
    if (!d.luogo.file.empty())
      luoghi.push_back({{"physicalLocation", luogo_fisico(d.luogo, sorgenti, prefisso)}});
    r["locations"] = std::move(luoghi);
    json collegati = json::array();
    // Note ids count from 0 within each result.
    int id = 0;
    for (const nota_diagnostico& n : d.note) {
      json c{{"id", id++}, {"message", {{"text", stampabile(n.testo)}}}};
      if (!n.luogo.file.empty()) c["physicalLocation"] = luogo_fisico(n.luogo, sorgenti, prefisso);
      collegati.push_back(std::move(c));
    }
    if (!collegati.empty()) r["relatedLocations"] = std::move(collegati);
    json correzioni = json::array();
    for (const correzione& c : d.correzioni) {
      // A fix with no row is dropped, because `deletedRegion` needs the region that `luogo_fisico`
      // adds only for a row of 1 or more.
      if (c.luogo.file.empty() || c.luogo.riga < 1) continue;
      const json luogo = luogo_fisico(c.luogo, sorgenti, prefisso);
      json sostituzione = json::object();
      sostituzione["deletedRegion"] = luogo["region"];
      sostituzione["insertedContent"] = json{{"text", stampabile(c.testo_nuovo)}};
      json cambio = json::object();
      cambio["artifactLocation"] = luogo["artifactLocation"];
      cambio["replacements"] = json::array({std::move(sostituzione)});
      json correzione_sarif = json::object();
      correzione_sarif["description"] = json{{"text", "scrivere " + citato(c.testo_nuovo)}};
      correzione_sarif["artifactChanges"] = json::array({std::move(cambio)});
      correzioni.push_back(std::move(correzione_sarif));
    }
    if (!correzioni.empty()) r["fixes"] = std::move(correzioni);
    risultati.push_back(std::move(r));
  }
  json driver{
      {"name", "compila_scenario"}, {"version", std::string(versione)}, {"rules", regole()}};
  json esecuzione{{"tool", {{"driver", std::move(driver)}}}, {"results", std::move(risultati)}};
  // `properties` is added only when something was left out.
  if (m.non_mostrati() > 0) {
    esecuzione["properties"] = {{"omitted", m.non_mostrati()}};
  }
  const json log{{"$schema", "https://json.schemastore.org/sarif-2.1.0.json"},
                 {"version", "2.1.0"},
                 {"runs", json::array({std::move(esecuzione)})}};
  return log.dump(2) + "\n";
}

}  // namespace scenario
