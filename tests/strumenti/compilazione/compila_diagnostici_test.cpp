// compile's diagnostics through the engine: the JSON and SARIF documents of
// real compiles, the limit with its count, levels deciding what is written,
// no control byte of a source reaching any form, and the page listing the
// diagnostics by their level, never by their words.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "compiler/sorgenti_prova.h"
#include "strumenti/compilazione/compila_sorgenti.h"
#include "strumenti/json_prova.h"

namespace scenario {
namespace {

using prova::linea;
using prova::treno;

const nomi_file nomi{"L", "T"};
const std::string segnale = "segnale, 5000, 1, 3, 1, 0, 0, 0, 0, 0, 0, 0";

struct esito_prova {
  esito_strumento e;
  std::string out;
  std::string err;
  disco_memoria uscita;
};

esito_prova compila(const std::string& l, const std::string& t, resa_diagnostica resa,
                    prodotti_compilazione p = {}) {
  disco_memoria sorgenti;
  sorgenti.file[nomi.sorgente_linea()] = l;
  sorgenti.file[nomi.sorgente_treno()] = t;
  esito_prova r;
  std::ostringstream out;
  std::ostringstream err;
  resa.documento = &out;
  r.e = compila_sorgenti(sorgenti, r.uscita, nomi.nome_linea, nomi.nome_treno, "", err, resa, p);
  r.out = out.str();
  r.err = err.str();
  return r;
}

resa_diagnostica in_formato(formato_diagnostica f, impostazioni_diagnostica i = {}) {
  resa_diagnostica r;
  r.impostazioni = std::move(i);
  r.formato = f;
  r.versione = "9.9.9";
  return r;
}

TEST(CompilaDiagnostici, JsonDiUnaCompilazioneVera) {
  const esito_prova r =
      compila(linea({}), treno({segnale, segnale}), in_formato(formato_diagnostica::json));
  EXPECT_EQ(r.e, esito_strumento::errore_compilazione);
  EXPECT_EQ(r.err, "compila_scenario: nessun file compilato scritto\n");
  ASSERT_EQ(prova::errore_json(r.out), "") << r.out;
  const auto j = nlohmann::json::parse(r.out);
  ASSERT_GE(j["diagnostics"].size(), 1u);
  const auto& d = j["diagnostics"].back();
  EXPECT_EQ(d["code"], "segnale-occupato");
  EXPECT_EQ(d["severity"], "error");
  EXPECT_EQ(d["errorNumber"], 16);
  EXPECT_EQ(d["file"], nomi.sorgente_treno());
  EXPECT_EQ(d["range"]["start"]["line"], 2);
  EXPECT_EQ(d["range"]["start"]["character"], 0);
  EXPECT_EQ(j["errors"], 1);
}

TEST(CompilaDiagnostici, SarifDiUnaCompilazioneVera) {
  const esito_prova r =
      compila(linea({}), treno({segnale, segnale}), in_formato(formato_diagnostica::sarif));
  ASSERT_EQ(prova::errore_json(r.out), "") << r.out;
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["version"], "2.1.0");
  const auto& risultati = j["runs"][0]["results"];
  ASSERT_GE(risultati.size(), 1u);
  EXPECT_EQ(risultati.back()["ruleId"], "segnale-occupato");
  EXPECT_EQ(risultati.back()["locations"][0]["physicalLocation"]["region"]["startLine"], 3);
  EXPECT_EQ(j["runs"][0]["tool"]["driver"]["version"], "9.9.9");
}

// A shared source cannot drive the author's terminal, editor or page.
TEST(CompilaDiagnostici, NessunByteDiControlloInNessunaForma) {
  const std::string t = treno({"x\x1B[2J\x1B]0;titolo\x07, 5",
                               "a\xC2\x9B"
                               "31m, 1"});
  for (const formato_diagnostica f :
       {formato_diagnostica::testo, formato_diagnostica::json, formato_diagnostica::sarif}) {
    const esito_prova r = compila(linea({}), t, in_formato(f), {true, false});
    const std::string pagina = r.uscita.file.at(nomi.vista());
    for (const std::string* testo : {&r.out, &r.err, &pagina}) {
      EXPECT_EQ(testo->find('\x1B'), std::string::npos) << *testo;
      EXPECT_EQ(testo->find('\x07'), std::string::npos) << *testo;
      EXPECT_EQ(testo->find("\xC2\x9B"), std::string::npos) << *testo;
    }
    // Shown as text: a backslash and the byte's number (in JSON, its backslash escaped).
    if (f == formato_diagnostica::testo) {
      EXPECT_NE(r.err.find("\"x\\x1B[2J\\x1B]0;titolo\\x07\""), std::string::npos) << r.err;
    } else {
      EXPECT_NE(r.out.find("\\\"x\\\\x1B[2J"), std::string::npos) << r.out;
    }
  }
}

// Memory and output in proportion to the limit: the rest is counted.
TEST(CompilaDiagnostici, IlLimiteContaGliAltri) {
  prova::righe errate(300, "segnlae, 5000, 1");
  const esito_prova r =
      compila(linea({}), treno(errate), in_formato(formato_diagnostica::json, {{}, 10}));
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["diagnostics"].size(), 10u);
  // Each misspelt row is dropped: an error.
  EXPECT_GE(j["errors"].get<size_t>(), 300u);
  EXPECT_EQ(j["omitted"].get<size_t>(),
            j["warnings"].get<size_t>() + j["errors"].get<size_t>() - 10);
  EXPECT_EQ(r.e, esito_strumento::errore_compilazione);

  const esito_prova testo =
      compila(linea({}), treno(errate), in_formato(formato_diagnostica::testo, {{}, 10}));
  EXPECT_NE(testo.err.find("compila_scenario: altri " + std::to_string(j["omitted"].get<size_t>()) +
                           " diagnostici non mostrati (--max-diagnostics=0 li mostra tutti)\n"),
            std::string::npos)
      << testo.err;
}

// -D on a warning: nothing written; the page lists it as an error because
// the engine says so, whatever its words.
TEST(CompilaDiagnostici, IlLivelloDecideEDaLaClasseNellaPagina) {
  // A limit not a multiple of 5: a plain warning, stored rounded.
  const std::string t = treno({"velocita, 0, 42"});
  const esito_prova avviso = compila(linea({}), t, in_formato(formato_diagnostica::testo));
  EXPECT_EQ(avviso.e, esito_strumento::fatto);
  const esito_prova negato =
      compila(linea({}), t,
              in_formato(formato_diagnostica::testo,
                         {{{azione_livello::nega, "avviso-sorgente"}}, limite_predefinito}),
              {true, false});
  EXPECT_EQ(negato.e, esito_strumento::errore_compilazione);
  EXPECT_NE(
      negato.err.find(nomi.sorgente_treno() + ":2:14: errore: limite 42 km/h non multiplo di 5"),
      std::string::npos)
      << negato.err;
  EXPECT_NE(negato.err.find("compila_scenario: avvisi trattati come errori\n"), std::string::npos);
  const std::string& pagina = negato.uscita.file.at(nomi.vista());
  EXPECT_NE(pagina.find("<li class=\"errore\" data-file=\"" + nomi.sorgente_treno() +
                        "\" data-riga=\"2\">"),
            std::string::npos);
  EXPECT_EQ(negato.uscita.file.count(nomi.treno_compilato()), 0u);
}

}  // namespace
}  // namespace scenario
