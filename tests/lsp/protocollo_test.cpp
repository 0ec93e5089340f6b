// The program's language server driven through its standard streams, as an
// editor drives it: the whole session on the exported built-in sources, then
// the hostile inputs (a 100 MB message, a 10 MB document, a burst of edits,
// malformed JSON) and the ways out. POSIX only (pipes and fork).
#ifndef _WIN32

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lsp/processo_lsp.h"
#include "lsp/server_lsp.h"
#include "lsp/server_prova.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;
using prova::json;
using prova::posizione;
using prova::processo_lsp;

// A scratch folder with the built-in pair exported into it.
class Protocollo : public ::testing::Test {
 protected:
  void SetUp() override {
    cartella = fs::temp_directory_path() /
               ("lsp_prova_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(cartella);
    for (const auto& [nome, testo] : prova::sorgenti_predefinite_testi()) {
      std::ofstream(cartella / nome, std::ios::binary) << testo;
      if (nome.ends_with("_linea.txt")) linea = testo;
      if (nome.ends_with("-.txt")) treno = testo;
    }
    uri_treno = "file://" + (cartella / "Brossalenta_Morla_iR31457-.txt").string();
    uri_linea = "file://" + (cartella / "Brossalenta_Morla_linea.txt").string();
  }
  void TearDown() override { fs::remove_all(cartella); }

  json richiesta(int id, const std::string& metodo, const json& params) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"method", metodo}, {"params", params}};
  }
  json notifica(const std::string& metodo, const json& params) {
    return {{"jsonrpc", "2.0"}, {"method", metodo}, {"params", params}};
  }
  json inizializza(processo_lsp& p, int ritardo_ms = 150) {
    p.invia(richiesta(1, "initialize",
                      {{"processId", nullptr},
                       {"capabilities", json::object()},
                       {"initializationOptions", {{"ritardo_ms", ritardo_ms}}}}));
    std::optional<json> r = p.attendi(1);
    p.invia(notifica("initialized", json::object()));
    return r ? *r : json();
  }
  // The sources on disk are never written: byte for byte what was exported.
  void sorgenti_intatti() {
    for (const auto& [nome, testo] : prova::sorgenti_predefinite_testi()) {
      std::ifstream f(cartella / nome, std::ios::binary);
      const std::string letto((std::istreambuf_iterator<char>(f)), {});
      EXPECT_EQ(letto, testo) << nome;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(cartella), fs::directory_iterator()),
              static_cast<std::ptrdiff_t>(prova::sorgenti_predefinite_testi().size()));
  }

  fs::path cartella;
  std::string linea, treno, uri_linea, uri_treno;
};

TEST_F(Protocollo, SessioneCompletaSuiSorgentiPredefiniti) {
  processo_lsp p(SCENARIO_PROGRAMMA, cartella.string());
  // Before initialize, and malformed: errors, and the server goes on.
  p.invia(richiesta(7, "textDocument/hover", json::object()));
  EXPECT_EQ((*p.attendi(7))["error"]["code"], errori_rpc::non_inizializzato);
  p.scrivi_grezzo("Content-Length: 5\r\n\r\n{\"a\":");
  EXPECT_EQ((*p.ricevi())["error"]["code"], errori_rpc::analisi);
  const json init = inizializza(p);
  ASSERT_TRUE(init.contains("result")) << init.dump();
  EXPECT_TRUE(init["result"]["capabilities"]["hoverProvider"].get<bool>());

  // A planted mistake: a keyword misspelt.
  std::string t = treno;
  t.replace(t.find("segnale,   10700"), 7, "segnlae");
  // Sent as some editors send it, the method's "/" escaped.
  std::string apertura =
      notifica("textDocument/didOpen",
               {{"textDocument",
                 {{"uri", uri_treno}, {"languageId", "scenario"}, {"version", 1}, {"text", t}}}})
          .dump();
  apertura.replace(apertura.find("textDocument/didOpen"), 20, "textDocument\\/didOpen");
  p.scrivi_grezzo("Content-Length: " + std::to_string(apertura.size()) + "\r\n\r\n" + apertura);
  std::optional<json> d;
  do {
    d = p.attendi(nullptr, "textDocument/publishDiagnostics");
  } while (d && (*d)["params"]["uri"] != uri_treno);
  ASSERT_TRUE(d);
  ASSERT_EQ((*d)["params"]["diagnostics"].size(), 1u) << d->dump();
  EXPECT_NE((*d)["params"]["diagnostics"][0]["message"].get<std::string>().find("segnlae"),
            std::string::npos);

  // An edit, unsaved: a station moved off its 50 m mark is an error (8).
  const auto [rs, cs] = prova::trova(t, "13450");
  p.invia(notifica("textDocument/didChange",
                   {{"textDocument", {{"uri", uri_treno}, {"version", 2}}},
                    {"contentChanges",
                     {{{"range", {{"start", posizione(rs, cs)}, {"end", posizione(rs, cs + 5)}}},
                       {"text", "13455"}}}}}));
  bool errore_8 = false;
  for (int i = 0; i < 4 && !errore_8; ++i) {
    d = p.attendi(nullptr, "textDocument/publishDiagnostics");
    ASSERT_TRUE(d);
    // Error 8 under the engine's id, as compile's JSON names it.
    for (const json& x : (*d)["params"]["diagnostics"])
      errore_8 |= x.contains("code") && x["code"] == "stazione-non-multipla";
  }
  EXPECT_TRUE(errore_8);

  const json doc{{"uri", uri_treno}};
  p.invia(richiesta(10, "textDocument/hover",
                    {{"textDocument", doc}, {"position", posizione(rs, cs + 1)}}));
  const json h = *p.attendi(10);
  EXPECT_NE(h["result"]["contents"]["value"].get<std::string>().find("13455"), std::string::npos)
      << h.dump();
  p.invia(richiesta(11, "textDocument/completion",
                    {{"textDocument", doc}, {"position", posizione(rs, 0)}}));
  EXPECT_GT((*p.attendi(11))["result"].size(), 5u);
  p.invia(richiesta(12, "textDocument/documentSymbol", {{"textDocument", doc}}));
  EXPECT_GT((*p.attendi(12))["result"].size(), 3u);
  const auto [rk, ck] = prova::trova(t, "segnlae");
  p.invia(richiesta(13, "textDocument/codeAction",
                    {{"textDocument", doc},
                     {"range", {{"start", posizione(rk, ck)}, {"end", posizione(rk, ck)}}},
                     {"context", {{"diagnostics", (*d)["params"]["diagnostics"]}}}}));
  const json a = *p.attendi(13);
  ASSERT_FALSE(a["result"].empty()) << a.dump();
  EXPECT_EQ(a["result"][0]["edit"]["changes"][uri_treno][0]["newText"], "segnale");
  p.invia(richiesta(14, "textDocument/definition",
                    {{"textDocument", doc}, {"position", posizione(rs, 2)}}));
  EXPECT_TRUE(p.attendi(14)->contains("result"));
  p.invia(richiesta(15, "workspace/sconosciuto", json::object()));
  EXPECT_EQ((*p.attendi(15))["error"]["code"], errori_rpc::metodo_sconosciuto);

  p.invia(richiesta(16, "shutdown", nullptr));
  EXPECT_TRUE(p.attendi(16)->contains("result"));
  p.invia(notifica("exit", nullptr));
  EXPECT_EQ(p.stato(), 0);
  sorgenti_intatti();
}

TEST_F(Protocollo, IngressiOstili) {
  processo_lsp p(SCENARIO_PROGRAMMA, cartella.string());
  inizializza(p, 20);
  // 100 MB in one message: refused with its size, skipped, never held.
  const size_t cento = size_t{100} << 20;
  ASSERT_TRUE(p.scrivi_grezzo("Content-Length: " + std::to_string(cento) + "\r\n\r\n"));
  const std::string pezzo(1 << 20, ' ');
  for (size_t i = 0; i < 100; ++i) ASSERT_TRUE(p.scrivi_grezzo(pezzo));
  const std::optional<json> grande = p.ricevi();
  ASSERT_TRUE(grande);
  EXPECT_EQ((*grande)["error"]["code"], errori_rpc::richiesta_non_valida);
  EXPECT_NE((*grande)["error"]["message"].get<std::string>().find(std::to_string(cento)),
            std::string::npos);
  // A header with no length, then a document of 10 MB (a long comment in the
  // built-in train-run source): still compiled, still clean.
  p.scrivi_grezzo("Content-Type: x\r\n\r\n");
  EXPECT_EQ((*p.ricevi())["error"]["code"], errori_rpc::richiesta_non_valida);
  std::string t = treno;
  t.insert(t.find("numero vetture"), "-" + std::string(10 << 20, 'x') + "\r\n");
  p.invia(notifica("textDocument/didOpen",
                   {{"textDocument", {{"uri", uri_treno}, {"version", 1}, {"text", t}}}}));
  std::optional<json> d;
  do {
    d = p.attendi(nullptr, "textDocument/publishDiagnostics");
  } while (d && (*d)["params"]["uri"] != uri_treno);
  ASSERT_TRUE(d);
  EXPECT_EQ((*d)["params"]["diagnostics"], json::array());
  // A burst of whole-text edits: the diagnostics that finally stand are the
  // last version's.
  const auto [rs, cs] = prova::trova(treno, "13450");
  for (int v = 2; v <= 40; ++v) {
    std::string x = treno;
    x.replace(x.find("13450"), 5, v == 40 ? "13465" : v % 2 ? "13450" : "13455");
    p.invia(
        notifica("textDocument/didChange", {{"textDocument", {{"uri", uri_treno}, {"version", v}}},
                                            {"contentChanges", {{{"text", x}}}}}));
  }
  for (;;) {
    d = p.attendi(nullptr, "textDocument/publishDiagnostics");
    ASSERT_TRUE(d);
    if ((*d)["params"]["uri"] == uri_treno && (*d)["params"]["version"] == 40) break;
  }
  const json& ultime = (*d)["params"]["diagnostics"];
  ASSERT_FALSE(ultime.empty());
  EXPECT_EQ(ultime[0]["code"], "stazione-non-multipla");
  EXPECT_EQ(ultime[0]["range"]["start"]["line"], rs);
  (void)cs;
  // A cancelled request: answered, as cancelled when its turn had not come.
  p.invia(richiesta(30, "textDocument/documentSymbol", {{"textDocument", {{"uri", uri_treno}}}}));
  p.invia(notifica("$/cancelRequest", {{"id", 30}}));
  const json annullata = *p.attendi(30);
  EXPECT_TRUE(annullata.contains("result") || annullata["error"]["code"] == errori_rpc::annullata)
      << annullata.dump();
  // The stream ends without shutdown and exit: status 1, never a hang.
  p.chiudi_ingresso();
  EXPECT_EQ(p.stato(), 1);
  sorgenti_intatti();
}

TEST_F(Protocollo, ExitSenzaShutdown) {
  processo_lsp p(SCENARIO_PROGRAMMA, cartella.string());
  inizializza(p);
  p.invia(notifica("exit", nullptr));
  EXPECT_EQ(p.stato(), 1);
}

}  // namespace
}  // namespace scenario

#endif
