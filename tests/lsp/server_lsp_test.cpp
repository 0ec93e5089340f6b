// The server in process, message by message: its lifecycle and errors, then
// every editor request on the built-in sources and on small fixtures.
#include "lsp/server_lsp.h"

#include <gtest/gtest.h>

#include "lsp/server_prova.h"

namespace scenario {
namespace {

using prova::cliente;
using prova::documento;
using prova::json;
using prova::posizione;
using prova::uri_linea;
using prova::uri_treno;

// `at()` throws when the reply has no "error" member, so a success reply where an error was
// expected fails the test loudly rather than comparing a default value.
int codice_errore(const json& r) { return r.at("error").at("code").get<int>(); }

// Runs one client through the whole lifecycle: refused before initialize, malformed messages after
// it, cancellation, shutdown, and then exit with status 0.
TEST(ServerLsp, RisposteDiErrorePrimaEDopoIlCicloDiVita) {
  cliente c;
  // Before initialize: every request refused, notifications dropped.
  EXPECT_EQ(codice_errore(c.chiedi("textDocument/hover", json::object())),
            errori_rpc::non_inizializzato);
  // The server must drop this notification, because it arrives before initialize; no later step
  // opens or uses this document.
  c.notifica("textDocument/didOpen", {{"textDocument", {{"uri", uri_linea}, {"text", "x"}}}});
  c.inizializza();
  struct caso {
    const char* messaggio;
    int codice;
  };
  // The cases in order: truncated JSON is a parse error; an array batch, an object id, a missing
  // method and a second initialize are invalid requests; an unknown method is reported as unknown;
  // a uri given as a number with line -1, or no params at all, are invalid params.
  const caso casi[] = {
      {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":", errori_rpc::analisi},
      {"[1,2]", errori_rpc::richiesta_non_valida},
      {"{\"jsonrpc\":\"2.0\",\"id\":{\"a\":1},\"method\":\"shutdown\"}",
       errori_rpc::richiesta_non_valida},
      {"{\"jsonrpc\":\"2.0\",\"id\":2}", errori_rpc::richiesta_non_valida},
      {"{\"jsonrpc\":\"2.0\",\"id\":3,\"method\":\"workspace/nulla\"}",
       errori_rpc::metodo_sconosciuto},
      {"{\"jsonrpc\":\"2.0\",\"id\":4,\"method\":\"initialize\",\"params\":{}}",
       errori_rpc::richiesta_non_valida},
      {"{\"jsonrpc\":\"2.0\",\"id\":5,\"method\":\"textDocument/"
       "hover\",\"params\":{\"textDocument\":"
       "{\"uri\":7},\"position\":{\"line\":-1,\"character\":0}}}",
       errori_rpc::parametri_non_validi},
      {"{\"jsonrpc\":\"2.0\",\"id\":6,\"method\":\"textDocument/hover\"}",
       errori_rpc::parametri_non_validi},
  };
  for (const caso& k : casi) {
    // Each malformed message must get exactly one reply, never none and never two.
    const std::vector<json> r = c.invia_testo(k.messaggio);
    ASSERT_EQ(r.size(), 1u) << k.messaggio;
    EXPECT_EQ(codice_errore(r[0]), k.codice) << k.messaggio;
  }
  // An answer from the client, and a notification the server does not know: no reply.
  EXPECT_TRUE(c.invia_testo("{\"jsonrpc\":\"2.0\",\"id\":9,\"result\":null}").empty());
  // Methods under "$/" that the server does not know are notifications, so they get no reply and
  // no error.
  EXPECT_TRUE(c.invia_testo("{\"jsonrpc\":\"2.0\",\"method\":\"$/nulla\"}").empty());
  // A request cancelled before its turn is answered as such, once.
  c.notifica("$/cancelRequest", {{"id", 77}});
  // Request 77 was cancelled before it arrived, so it is answered with the cancelled code and not
  // run; the server has not exited, and a real shutdown still succeeds after it.
  const std::vector<json> annullata =
      c.invia({{"jsonrpc", "2.0"}, {"id", 77}, {"method", "shutdown"}});
  ASSERT_EQ(annullata.size(), 1u);
  EXPECT_EQ(codice_errore(annullata[0]), errori_rpc::annullata);
  EXPECT_FALSE(c.server.uscito());
  EXPECT_TRUE(c.chiedi("shutdown", nullptr).contains("result"));
  // After shutdown, any other request is refused as an invalid request and not as uninitialized.
  EXPECT_EQ(codice_errore(c.chiedi("textDocument/hover", json::object())),
            errori_rpc::richiesta_non_valida);
  c.notifica("exit", nullptr);
  EXPECT_TRUE(c.server.uscito());
  EXPECT_EQ(c.server.stato_uscita(), 0);
}

// An exit with no shutdown before it ends the server with status 1 instead of 0.
TEST(ServerLsp, UscitaSenzaShutdownDaStato1) {
  cliente c;
  c.inizializza();
  c.notifica("exit", nullptr);
  EXPECT_TRUE(c.server.uscito());
  EXPECT_EQ(c.server.stato_uscita(), 1);
}

// If the client states no encodings, positions are UTF-16; if the client offers "utf-8" first, the
// server chooses it.
TEST(ServerLsp, CodificaDellePosizioniConcordata) {
  cliente utf16;
  EXPECT_EQ(utf16.chiedi(
                "initialize",
                {{"capabilities", json::object()}})["result"]["capabilities"]["positionEncoding"],
            "utf-16");
  cliente utf8;
  EXPECT_EQ(
      utf8.chiedi(
          "initialize",
          {{"capabilities",
            {{"general", {{"positionEncodings", {"utf-8", "utf-16"}}}}}}})["result"]["capabilities"]
                                                                          ["positionEncoding"],
      "utf-8");
}

// The built-in pair opened: no finding on either file; then a mistake in each.
class ServerPredefinito : public ::testing::Test {
 protected:
  // Snippet support is declared here so that completion items come back as snippets, which
  // `EtichetteFirmaCompletamentoSimboli` checks through insertTextFormat 2.
  void SetUp() override {
    const auto testi = prova::sorgenti_predefinite_testi();
    linea = testi.at("Brossalenta_Morla_linea.txt");
    treno = testi.at("Brossalenta_Morla_iR31457-.txt");
    c.inizializza(
        {{"textDocument", {{"completion", {{"completionItem", {{"snippetSupport", true}}}}}}}});
  }
  // Opens the train-run source with the line source on disk beside it.
  std::vector<json> apri_treno(const std::string& testo) {
    // The file map in `cartelle` stands for the disk, so the train-run source finds its line
    // source even though only the train-run source is open.
    c.cartelle.file["/prova/Brossalenta_Morla_linea.txt"] = linea;
    c.apri(uri_treno, testo);
    return c.compila();
  }

  cliente c;
  std::string linea, treno;
};

TEST_F(ServerPredefinito, SorgentiPredefinitiSenzaDiagnostiche) {
  const std::vector<json> p = apri_treno(treno);
  EXPECT_EQ(cliente::diagnostiche(p, uri_treno), json::array());
  EXPECT_EQ(cliente::diagnostiche(p, uri_linea), json::array());
}

TEST_F(ServerPredefinito, ErroreNelTestoNonSalvatoEPoiCorretto) {
  apri_treno(treno);
  // A second signal on the cell of the signal at 11450, typed, not saved.
  const auto [riga, colonna] = prova::trova(treno, "segnale,   11450");
  (void)colonna;
  // The new row is inserted at column 0 of the existing row for the signal at 11450 and ends in
  // CRLF, so the original row moves down by one: the finding is on `riga + 1`, and
  // go-to-definition leads back to `riga`.
  const std::string nuova = "segnale,   11450,   2, 3, 1,  0, 0,    0,  0,0,0, 240\r\n";
  c.notifica("textDocument/didChange",
             {{"textDocument", {{"uri", uri_treno}, {"version", 2}}},
              {"contentChanges",
               {{{"range", {{"start", posizione(riga, 0)}, {"end", posizione(riga, 0)}}},
                 {"text", nuova}}}}});
  const std::vector<json> p = c.compila();
  const json d = cliente::diagnostiche(p, uri_treno);
  ASSERT_EQ(d.size(), 1u) << d.dump();
  // In LSP, severity 1 means Error.
  EXPECT_EQ(d[0]["severity"], 1);
  EXPECT_EQ(d[0]["code"], "segnale-occupato");
  EXPECT_EQ(d[0]["range"]["start"]["line"], riga + 1);
  // Go to definition from the refused row to the row holding the cell.
  const json def = c.chiedi(
      "textDocument/definition",
      {{"textDocument", documento(uri_treno)}, {"position", posizione(riga + 1, 2)}})["result"];
  ASSERT_TRUE(def.is_object()) << def.dump();
  EXPECT_EQ(def["uri"], uri_treno);
  EXPECT_EQ(def["range"]["start"]["line"], riga);
  // Undone with a whole-text change: the finding goes.
  c.notifica("textDocument/didChange", {{"textDocument", {{"uri", uri_treno}, {"version", 3}}},
                                        {"contentChanges", {{{"text", treno}}}}});
  // A change with no range replaces the whole text, so the document is exactly the built-in source
  // again.
  EXPECT_EQ(cliente::diagnostiche(c.compila(), uri_treno), json::array());
}

TEST_F(ServerPredefinito, DiagnosticheDiEntrambiIFileDellaCoppia) {
  // A kilometric origin off the 50 m grid in the line source, open beside.
  std::string l = linea;
  // 14710 is not a multiple of 50, so the line source gets a finding while it is open and unsaved;
  // the train-run file is only required to publish an array.
  l.replace(l.find("14700,    99500"), 5, "14710");
  c.apri(uri_linea, l);
  c.apri(uri_treno, treno);
  const std::vector<json> p = c.compila();
  const json dl = cliente::diagnostiche(p, uri_linea);
  ASSERT_FALSE(dl.empty());
  EXPECT_EQ(dl[0]["code"], "progressiva-non-multipla") << dl.dump();
  EXPECT_EQ(dl[0]["range"]["start"]["line"], prova::trova(l, "14710").first);
  EXPECT_TRUE(cliente::diagnostiche(p, uri_treno).is_array());
}

TEST_F(ServerPredefinito, InformazioniSuParolaChiaveEValori) {
  apri_treno(treno);
  const auto [riga_trovata, colonna] = prova::trova(treno, "stazione,   13450");
  const auto riga = riga_trovata;  // a lambda may not capture a structured binding (clang 14)
  // Returns the hover markdown at column `car` of the station row, or an empty string when the
  // result is null.
  const auto testo_su = [&](size_t car) {
    const json r = c.chiedi("textDocument/hover", {{"textDocument", documento(uri_treno)},
                                                   {"position", posizione(riga, car)}});
    return r["result"].is_null() ? std::string()
                                 : r["result"]["contents"]["value"].get<std::string>();
  };
  // In "stazione,   13450, 22", column +2 falls in the keyword, +13 falls in 13450 (columns
  // 12–16), and +20 falls in 22 (columns 19–20), the type.
  const std::string chiave = testo_su(colonna + 2);
  EXPECT_NE(chiave.find("stazione dell'orario"), std::string::npos) << chiave;
  EXPECT_NE(chiave.find("posizione, tipo, area"), std::string::npos) << chiave;
  const std::string pos = testo_su(colonna + 13);
  EXPECT_NE(pos.find("**posizione**"), std::string::npos) << pos;
  EXPECT_NE(pos.find("unita': m"), std::string::npos) << pos;
  // 13450 m lies in the descending stretch from 0 m at km 0: ascending from km 0.
  EXPECT_NE(pos.find("km 13.450"), std::string::npos) << pos;
  EXPECT_NE(pos.find("cella 270"), std::string::npos) << pos;
  const std::string tipo = testo_su(colonna + 20);
  EXPECT_NE(tipo.find("larghezza: 8 bit"), std::string::npos) << tipo;
  EXPECT_NE(tipo.find("0..255"), std::string::npos) << tipo;
  // A speed: what the compiled files hold.
  const auto [rv, cv] = prova::trova(treno, "velocita,   24600,    40");
  // In "velocita,   24600,    40", column +22 is the first digit of 40; stored as 40 / 5 = 8.
  const json v = c.chiedi("textDocument/hover", {{"textDocument", documento(uri_treno)},
                                                 {"position", posizione(rv, cv + 22)}});
  const std::string limite = v["result"]["contents"]["value"];
  EXPECT_NE(limite.find("memorizzato: 8 (diviso per 5"), std::string::npos) << limite;
  // Past the descending origin at 14700 m (reference 99500 m): km = 99500 - 16650, as on
  // the train card.
  const auto [rs, cs] = prova::trova(treno, "stazione,   16650");
  // Column +13 is again inside the position value; 99500 - 16650 = 82850, which is shown as km
  // 82.850.
  const json s = c.chiedi("textDocument/hover", {{"textDocument", documento(uri_treno)},
                                                 {"position", posizione(rs, cs + 13)}});
  const std::string km = s["result"]["contents"]["value"];
  EXPECT_NE(km.find("km 82.850"), std::string::npos) << km;
  // Nothing under a header.
  EXPECT_TRUE(c.chiedi("textDocument/hover", {{"textDocument", documento(uri_treno)},
                                              {"position", posizione(0, 1)}})["result"]
                  .is_null());
}

TEST_F(ServerPredefinito, EtichetteFirmaCompletamentoSimboli) {
  apri_treno(treno);
  // Asks for inlay hints across columns 0–80 of the clock row, so the range covers all three of
  // its values.
  const auto [riga, colonna] = prova::trova(treno, "orologio,");
  // Inlay hints: the clock's three values, each with its short name.
  const json e = c.chiedi(
      "textDocument/inlayHint",
      {{"textDocument", documento(uri_treno)},
       {"range", {{"start", posizione(riga, 0)}, {"end", posizione(riga, 80)}}}})["result"];
  ASSERT_EQ(e.size(), 3u) << e.dump();
  EXPECT_EQ(e[0]["label"], "ore:");
  EXPECT_EQ(e[1]["label"], "minuti:");
  EXPECT_EQ(e[2]["label"], "secondi:");
  EXPECT_EQ(e[1]["position"]["line"], riga);
  // Signature help inside the station row's third value.
  const auto [rs, cs] = prova::trova(treno, "stazione,   13450, 22,  400");
  // In "stazione,   13450, 22,  400", column +25 falls inside 400 (columns 24–26), which is
  // parameter index 2 counted from zero.
  const json f = c.chiedi(
      "textDocument/signatureHelp",
      {{"textDocument", documento(uri_treno)}, {"position", posizione(rs, cs + 25)}})["result"];
  EXPECT_EQ(f["activeParameter"], 2) << f.dump();
  EXPECT_EQ(f["signatures"][0]["label"].get<std::string>().rfind("stazione, posizione, tipo", 0),
            0u);
  // Completion at the start of an empty line: the train-run rows, with snippets.
  const json k = c.chiedi("textDocument/completion", {{"textDocument", documento(uri_treno)},
                                                      {"position", posizione(rs, 0)}})["result"];
  bool segnale = false;
  for (const json& i : k) {
    if (i["label"] == "segnale") {
      segnale = true;
      // An insertTextFormat of 2 means the text is an LSP snippet, with tab stops such as
      // ${1:posizione}.
      EXPECT_EQ(i["insertTextFormat"], 2);
      EXPECT_EQ(
          i["textEdit"]["newText"].get<std::string>().rfind("segnale, ${1:posizione}, ${2:sx}", 0),
          0u);
    }
    // "pendenza" is a line-source row, so it must never be offered in a train-run source.
    EXPECT_NE(i["label"], "pendenza") << "a line-source row offered in the train-run source";
  }
  EXPECT_TRUE(segnale);
  // Inside a value: nothing to complete.
  EXPECT_TRUE(c.chiedi("textDocument/completion", {{"textDocument", documento(uri_treno)},
                                                   {"position", posizione(rs, cs + 14)}})["result"]
                  .empty());
  // The outline: sections with stations by name, signals and slowdowns by km.
  const json s =
      c.chiedi("textDocument/documentSymbol", {{"textDocument", documento(uri_treno)}})["result"];
  // Collects the names of every section's children into one list; the top-level entries themselves
  // are section names, and the first one must be "[generale]".
  std::vector<std::string> nomi;
  for (const json& sezione : s) {
    for (const json& x : sezione["children"]) nomi.push_back(x["name"]);
  }
  EXPECT_NE(std::find(nomi.begin(), nomi.end(), "CORNASCO"), nomi.end());
  EXPECT_NE(std::find(nomi.begin(), nomi.end(), "P.M. Km 11.959"), nomi.end());
  EXPECT_NE(std::find(nomi.begin(), nomi.end(), "rallentamento km 7.900"), nomi.end());
  EXPECT_NE(std::find(nomi.begin(), nomi.end(), "segnale km 10.700"), nomi.end());
  EXPECT_EQ(s[0]["name"], "[generale]");
}

// Quick fixes on a small fixture: the fix, and the text once it is applied.
TEST(ServerLsp, CorrezioniRapide) {
  struct caso {
    const char* testo;
    const char* titolo;
    const char* corretto;
  };
  // Each fixture has at most five lines, so the action range 0..9 covers the whole text; the
  // context holds no diagnostics, so the server finds the fixes on its own.
  const caso casi[] = {
      {"[generale]\r\nlunghezza percorso, 5000\r\n[montagne]\r\nmontagma, 100, 300, "
       "0\r\n[fine]\r\n",
       "sostituire con \"montagna\"",
       "[generale]\r\nlunghezza percorso, 5000\r\n[montagne]\r\nmontagna, 100, 300, "
       "0\r\n[fine]\r\n"},
      {"[generale]\r\nlunghezza percorso, 5000\r\n[pendenze]\r\npendenza, 1230, 5\r\n[fine]\r\n",
       "spostare a 1250 m (il segno dei 50 m)",
       "[generale]\r\nlunghezza percorso, 5000\r\n[pendenze]\r\npendenza, 1250, 5\r\n[fine]\r\n"},
      {"[generale]\r\nlunghezza percorso, 5000\r\n[curvve]\r\n[fine]\r\n",
       "sostituire con \"[curve]\"",
       "[generale]\r\nlunghezza percorso, 5000\r\n[curve]\r\n[fine]\r\n"},
      {"[generale]\r\nlunghezza percorso, 5000\r\n[pendenze]\r\npendenza, 0, 5",
       "aggiungere [fine] in fondo al file",
       "[generale]\r\nlunghezza percorso, 5000\r\n[pendenze]\r\npendenza, 0, 5\r\n[fine]\r\n"},
  };
  for (const caso& k : casi) {
    // A fresh client for each case, so no document or version carries over from one case to the
    // next.
    cliente c;
    c.inizializza();
    // The name ends in "_linea.txt", so the text is handled as a line source.
    const std::string uri = "file:///p/R_linea.txt";
    c.apri(uri, k.testo);
    const json azioni = c.chiedi("textDocument/codeAction",
                                 {{"textDocument", documento(uri)},
                                  {"range", {{"start", posizione(0, 0)}, {"end", posizione(9, 0)}}},
                                  {"context", {{"diagnostics", json::array()}}}})["result"];
    const json* trovata = nullptr;
    // If several actions had the same title, the last match would be the one kept.
    for (const json& a : azioni) {
      if (a["title"] == k.titolo) trovata = &a;
    }
    ASSERT_NE(trovata, nullptr) << k.testo << "\n" << azioni.dump();
    EXPECT_EQ((*trovata)["kind"], "quickfix");
    // Applied as an editor applies it: through the incremental sync.
    const json modifica = (*trovata)["edit"]["changes"][uri][0];
    // Only the first edit for this uri is applied, sent as a ranged change, which exercises the
    // server's incremental sync.
    c.notifica(
        "textDocument/didChange",
        {{"textDocument", {{"uri", uri}, {"version", 2}}},
         {"contentChanges", {{{"range", modifica["range"]}, {"text", modifica["newText"]}}}}});
    const json s =
        c.chiedi("textDocument/codeAction",
                 {{"textDocument", documento(uri)},
                  {"range", {{"start", posizione(0, 0)}, {"end", posizione(9, 0)}}}})["result"];
    for (const json& a : s)
      EXPECT_NE(a["title"], k.titolo) << "fix still offered after applying it";
    // The fixed text compiles without that finding: the sync kept every byte.
    std::vector<std::string> u;
    // `compila_dovute` must produce one string, and that string must not contain the fix's title.
    c.server.compila_dovute(u);
    EXPECT_EQ(u.size(), 1u);
    EXPECT_EQ(u[0].find(k.titolo), std::string::npos);
  }
}

TEST(ServerLsp, DalCartelloAllaSuaGalleria) {
  cliente c;
  c.inizializza();
  const std::string uri = "file:///p/R_linea.txt";
  const std::string testo =
      "[generale]\r\nlunghezza percorso, 9000\r\n[montagne]\r\nmontagna, 2000, 2500, 12\r\n"
      "montagna, 4000, 4600, 12\r\n[cartelli]\r\ncartello_indicatore, 3500, (Galleria)( LUNGA )\r\n"
      "[fine]\r\n";
  c.apri(uri, testo);
  const json d = c.chiedi("textDocument/definition", {{"textDocument", documento(uri)},
                                                      {"position", posizione(6, 30)}})["result"];
  ASSERT_TRUE(d.is_object()) << d.dump();
  EXPECT_EQ(d["range"]["start"]["line"], 4);
  // The sign in the outline, by its text.
  const json s =
      c.chiedi("textDocument/documentSymbol", {{"textDocument", documento(uri)}})["result"];
  bool cartello = false;
  for (const json& sezione : s) {
    // `value` with an empty default handles a section that has no "children".
    for (const json& x : sezione.value("children", json::array()))
      cartello |= x["name"] == "(Galleria)( LUNGA )";
  }
  EXPECT_TRUE(cartello) << s.dump();
}

TEST(ServerLsp, TrenoSenzaSorgenteDiLineaLoDice) {
  cliente c;
  c.inizializza();
  // No "R_linea.txt" is in the client's folder, so the train-run source "R_T-.txt" must get
  // exactly one finding, and that finding names the line source it expected from the prefix "R".
  c.apri("file:///p/R_T-.txt", "[generale]\r\n[fine]\r\n");
  const json d = cliente::diagnostiche(c.compila(), "file:///p/R_T-.txt");
  ASSERT_EQ(d.size(), 1u);
  EXPECT_NE(d[0]["message"].get<std::string>().find("R_linea.txt"), std::string::npos);
}

}  // namespace
}  // namespace scenario
