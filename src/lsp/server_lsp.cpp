/*
 * Turns each JSON-RPC body into outgoing bodies. ricevi checks the envelope and splits requests
 * from notifications, richiesta enforces cancellation and lifecycle before esegui dispatches
 * editor features, and notifica keeps the open-document store. Edits only mark URIs in dovute_;
 * compila_dovute later rebuilds each due pair from the store and the disk, compiles it once, and
 * pubblica turns its findings into publishDiagnostics. compilate_ holds each pair's last compile
 * by line URI, plus provisional entries that lato_di makes for requests before any compile. Output
 * is only appended to the caller's vector.
 */
#include "lsp/server_lsp.h"

#include <algorithm>
#include <new>

#include "lsp/coppia_sorgenti.h"
#include "lsp/diagnosi_coppia.h"
#include "lsp/funzioni_editore.h"
#include "lsp/uri_file.h"
#include "strumenti/compilazione/compila_sorgenti.h"

namespace scenario {

namespace {

using json = nlohmann::json;

// A method this server does not know: answered MethodNotFound.
struct metodo_sconosciuto {};

// Bytes of the sources that are not UTF-8 must not stop a message.
std::string testo_json(const json& j) {
  // error_handler_t::replace puts U+FFFD in place of each invalid UTF-8 sequence where the default
  // handler would throw.
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string risposta(const json& id, json risultato) {
  return testo_json(json{{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(risultato)}});
}

std::string errore(const json& id, int codice, const std::string& messaggio) {
  return testo_json(
      json{{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", codice}, {"message", messaggio}}}});
}

std::string notifica_uscente(const std::string& metodo, json params) {
  return testo_json(json{{"jsonrpc", "2.0"}, {"method", metodo}, {"params", std::move(params)}});
}

// A missing or non-numeric line or character throws json::exception, which richiesta answers as
// invalid params.
posizione_lsp posizione_di(const json& p) {
  return {p.at("line").get<size_t>(), p.at("character").get<size_t>()};
}

// Keeps the trailing separator: "/a/b/c.txt" gives "/a/b/", and a bare name gives ".".
std::string cartella_di(const std::string& percorso) {
  const size_t barra = percorso.find_last_of("/\\");
  return barra == std::string::npos ? std::string(".") : percorso.substr(0, barra + 1);
}

// The end of the field that starts at byte `da`: up to its comma or line end,
// without the spaces before them; an empty field marks one byte.
size_t fine_campo(const std::string& t, size_t da) {
  // Example: in "stazione, 12 ,x" with da 10, the scan stops at the comma at 13 and backs over one
  // space to 12.
  size_t a = da;
  while (a < t.size() && t[a] != ',' && t[a] != '\r' && t[a] != '\n') ++a;
  while (a > da && t[a - 1] == ' ') --a;
  return a;
}

}  // namespace

void server_lsp::ricevi(std::string_view corpo, std::vector<std::string>& uscita) {
  // Parsed without exceptions: a malformed body becomes a discarded value and gets a parse error
  // with a null id, since no id can be read.
  const json m = json::parse(corpo, nullptr, false);
  if (m.is_discarded()) {
    uscita.push_back(errore(nullptr, errori_rpc::analisi, "JSON non valido"));
    return;
  }
  if (!m.is_object()) {
    uscita.push_back(
        errore(nullptr, errori_rpc::richiesta_non_valida, "un messaggio e' un oggetto JSON"));
    return;
  }
  const auto id = m.find("id");
  const auto metodo = m.find("method");
  // Only strings and integers are accepted as ids; a null, float or object id is refused before
  // dispatch.
  if (id != m.end() && !id->is_string() && !id->is_number_integer()) {
    uscita.push_back(errore(nullptr, errori_rpc::richiesta_non_valida, "id non valido"));
    return;
  }
  if (metodo == m.end() || !metodo->is_string()) {
    // An answer to a request of ours (none is ever sent) needs no reply.
    if (id != m.end() && (m.contains("result") || m.contains("error"))) return;
    uscita.push_back(errore(id != m.end() ? *id : json(nullptr), errori_rpc::richiesta_non_valida,
                            "messaggio senza metodo"));
    return;
  }
  // A present id makes the message a request for richiesta to answer; without one it is a
  // notification and gets no reply.
  if (id != m.end()) {
    richiesta(m, uscita);
  } else {
    notifica(m);
    // didClose is handled here and not in notifica because closing publishes cleared diagnostics,
    // which needs the output vector.
    if (metodo->get_ref<const std::string&>() == "textDocument/didClose") {
      const auto p = m.find("params");
      if (p != m.end()) chiudi(*p, uscita);
    }
  }
}

void server_lsp::rifiuta(std::string_view motivo, std::vector<std::string>& uscita) {
  uscita.push_back(errore(nullptr, errori_rpc::richiesta_non_valida, std::string(motivo)));
}

void server_lsp::richiesta(const json& m, std::vector<std::string>& uscita) {
  const json& id = m.at("id");
  const std::string& metodo = m.at("method").get_ref<const std::string&>();
  // Ids are compared as their JSON text, so 5 and "5" differ; a match is erased, so one
  // cancellation refuses one request.
  if (annullate_.erase(id.dump()) != 0) {
    uscita.push_back(errore(id, errori_rpc::annullata, "richiesta annullata"));
    return;
  }
  // A cancelled request is refused before the lifecycle checks, and before initialize only
  // initialize itself passes.
  if (!inizializzato_ && metodo != "initialize") {
    uscita.push_back(errore(id, errori_rpc::non_inizializzato, "server non ancora inizializzato"));
    return;
  }
  if (spento_ || (inizializzato_ && metodo == "initialize")) {
    uscita.push_back(errore(id, errori_rpc::richiesta_non_valida,
                            spento_ ? "richiesta dopo shutdown" : "initialize gia' ricevuto"));
    return;
  }
  const auto p = m.find("params");
  // Missing params become an empty object, so esegui's at() calls throw json::exception and yield
  // -32602.
  const json params = p != m.end() ? *p : json::object();
  try {
    uscita.push_back(risposta(id, esegui(metodo, params)));
  } catch (const metodo_sconosciuto&) {
    uscita.push_back(errore(id, errori_rpc::metodo_sconosciuto, "metodo sconosciuto: " + metodo));
  } catch (const json::exception& e) {
    uscita.push_back(errore(id, errori_rpc::parametri_non_validi,
                            std::string("parametri non validi: ") + e.what()));
  }
}

void server_lsp::notifica(const json& m) {
  const std::string& metodo = m.at("method").get_ref<const std::string&>();
  // exit is honoured in any state, even before initialize; stato_uscita later tells whether
  // shutdown came first.
  if (metodo == "exit") {
    uscito_ = true;
    return;
  }
  // Before initialize or after shutdown, other notifications are dropped, as are ones whose params
  // are not an object.
  if (!inizializzato_ || spento_) return;
  const auto p = m.find("params");
  if (p == m.end() || !p->is_object()) return;
  // A malformed notification cannot be answered: it is dropped whole.
  try {
    if (metodo == "textDocument/didOpen") apri(*p);
    if (metodo == "textDocument/didChange") cambia(*p);
    // A cancel without an id throws here and is dropped with the rest.
    if (metodo == "$/cancelRequest") annulla(p->at("id"));
  } catch (const json::exception&) {
  }
}

json server_lsp::esegui(const std::string& metodo, const json& params) {
  if (metodo == "initialize") return inizializza(params);
  // shutdown only sets spento_ and answers null; from then on richiesta refuses every request and
  // notifica drops all but exit.
  if (metodo == "shutdown") {
    spento_ = true;
    return nullptr;
  }
  const json vuoto = json::array();
  // lato_di sets c to the side's pair; c is dereferenced only when the returned side is non-null.
  coppia_aperta* c = nullptr;
  if (metodo == "textDocument/hover") {
    const lato_coppia* l = lato_di(params, c);
    // A document without a side gets null for single-answer requests and an empty array for list
    // requests; the position is read only when a side exists.
    return l ? informazioni(*l, *c, codifica_, posizione_di(params.at("position"))) : json();
  }
  if (metodo == "textDocument/inlayHint") {
    const lato_coppia* l = lato_di(params, c);
    const json& r = params.at("range");
    return l ? etichette_campi(*l, codifica_, posizione_di(r.at("start")),
                               posizione_di(r.at("end")))
             : vuoto;
  }
  if (metodo == "textDocument/completion") {
    const lato_coppia* l = lato_di(params, c);
    return l ? completamento(*l, codifica_, posizione_di(params.at("position")), frammenti_)
             : vuoto;
  }
  if (metodo == "textDocument/signatureHelp") {
    const lato_coppia* l = lato_di(params, c);
    return l ? aiuto_firma(*l, codifica_, posizione_di(params.at("position"))) : json();
  }
  if (metodo == "textDocument/documentSymbol") {
    const lato_coppia* l = lato_di(params, c);
    return l ? simboli_documento(*l, *c, codifica_) : vuoto;
  }
  if (metodo == "textDocument/definition") {
    const lato_coppia* l = lato_di(params, c);
    return l ? definizione(*l, *c, codifica_, posizione_di(params.at("position"))) : json();
  }
  if (metodo == "textDocument/codeAction") {
    const lato_coppia* l = lato_di(params, c);
    const json& r = params.at("range");
    const auto ctx = params.find("context");
    json diagnostiche = json::array();
    // The editor's context diagnostics are passed on as sent; without a context the list is empty.
    if (ctx != params.end() && ctx->contains("diagnostics")) diagnostiche = ctx->at("diagnostics");
    return l ? azioni_rapide(*l, codifica_, posizione_di(r.at("start")), posizione_di(r.at("end")),
                             diagnostiche)
             : vuoto;
  }
  throw metodo_sconosciuto{};
}

json server_lsp::inizializza(const json& params) {
  // The editor's own offsets when it offers bytes; else the protocol's default.
  const json* cap = &params;
  // Walks params.capabilities.general.positionEncodings; any missing or non-object step leaves cap
  // null and the UTF-16 default in place.
  for (const char* k : {"capabilities", "general", "positionEncodings"}) {
    if (!cap->is_object() || !cap->contains(k)) {
      cap = nullptr;
      break;
    }
    cap = &cap->at(k);
  }
  if (cap != nullptr && cap->is_array() &&
      std::find(cap->begin(), cap->end(), json("utf-8")) != cap->end())
    codifica_ = codifica_posizioni::utf8;
  const auto opzioni = params.find("initializationOptions");
  if (opzioni != params.end() && opzioni->is_object() && opzioni->contains("ritardo_ms"))
    ritardo_ms_ = std::clamp(opzioni->at("ritardo_ms").get<int>(), 0, 5000);
  // An editor that does not state snippetSupport gets plain completions, overriding the member's
  // true default.
  frammenti_ = params.value(json::json_pointer("/capabilities/textDocument/completion/"
                                               "completionItem/snippetSupport"),
                            false);
  // Set only after every option is read, so a throw above leaves the server uninitialized and a
  // later initialize can still succeed.
  inizializzato_ = true;
  // change 2 is the protocol's incremental sync, which is why cambia receives ranged edits.
  return {
      {"capabilities",
       {{"positionEncoding", codifica_ == codifica_posizioni::utf8 ? "utf-8" : "utf-16"},
        {"textDocumentSync", {{"openClose", true}, {"change", 2}}},
        {"hoverProvider", true},
        {"inlayHintProvider", true},
        {"completionProvider", {{"triggerCharacters", json::array()}}},
        {"signatureHelpProvider", {{"triggerCharacters", {","}}, {"retriggerCharacters", {" "}}}},
        {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}},
        {"documentSymbolProvider", true},
        {"definitionProvider", true}}},
      {"serverInfo", {{"name", "compila_scenario"}}}};
}

void server_lsp::apri(const json& params) {
  const json& d = params.at("textDocument");
  const std::string uri = d.at("uri").get<std::string>();
  // Reopening a URI replaces its text and version; a missing version counts as 0.
  documenti_[uri] = {testo_documento(d.at("text").get<std::string>()),
                     d.value("version", int64_t{0})};
  // Marks the pair due and bumps modifiche_, which the loop's debounce watches.
  dovute_.insert(uri);
  ++modifiche_;
}

void server_lsp::cambia(const json& params) {
  const json& d = params.at("textDocument");
  const auto it = documenti_.find(d.at("uri").get<std::string>());
  // Changes to a document never opened are ignored.
  if (it == documenti_.end()) return;
  documento_aperto& doc = it->second;
  // Edits apply in order, each range measured in codifica_ against the text the previous edit
  // left; a change without a range replaces the whole text.
  for (const json& c : params.at("contentChanges")) {
    const std::string& nuovo = c.at("text").get_ref<const std::string&>();
    if (!c.contains("range")) {
      doc.testo = testo_documento(nuovo);
      continue;
    }
    const json& r = c.at("range");
    const size_t da = doc.testo.offset(posizione_di(r.at("start")), codifica_);
    const size_t a = doc.testo.offset(posizione_di(r.at("end")), codifica_);
    doc.testo.sostituisci(da, a, nuovo);
  }
  // A version that is missing or not an integer leaves the stored one.
  if (d.contains("version") && d.at("version").is_number_integer())
    doc.versione = d.at("version").get<int64_t>();
  dovute_.insert(it->first);
  ++modifiche_;
}

void server_lsp::chiudi(const json& params, std::vector<std::string>& uscita) {
  if (!inizializzato_ || spento_ || !params.is_object()) return;
  std::string uri;
  try {
    uri = params.at("textDocument").at("uri").get<std::string>();
  } catch (const json::exception&) {
    return;
  }
  // Closing a URI that is not open does nothing and sends nothing.
  if (documenti_.erase(uri) == 0) return;
  dovute_.erase(uri);
  // Its findings go with it; its pair partner, still open, is compiled anew.
  uscita.push_back(notifica_uscente("textDocument/publishDiagnostics",
                                    {{"uri", uri}, {"diagnostics", json::array()}}));
  // The URI leaves every pair's published set, so a later pubblica does not clear it again.
  for (auto& [linea, uris] : pubblicate_) uris.erase(uri);
  for (auto& [linea, c] : compilate_) {
    for (const lato_coppia* l : {c.linea ? &*c.linea : nullptr, c.treno ? &*c.treno : nullptr}) {
      if (l != nullptr && l->uri != uri && documenti_.count(l->uri)) dovute_.insert(l->uri);
    }
  }
  compilate_.erase(uri);
}

std::optional<std::string> server_lsp::testo_di(const std::string& uri) {
  // Editor text wins over the disk; disk reads go through cartelle_, bounded by
  // byte_massimi_sorgente.
  if (auto it = documenti_.find(uri); it != documenti_.end()) return it->second.testo.testo();
  const std::optional<std::string> p = percorso_da_uri(uri);
  if (!p) return std::nullopt;
  return cartelle_.leggi(*p, byte_massimi_sorgente);
}

bool server_lsp::linea_esiste(const std::string& uri_file, const std::string& nome_linea) {
  // The line source is looked for beside the file as <nome_linea>_linea.txt, open in the editor or
  // on disk.
  const std::string uri = uri_accanto(uri_file, nome_linea + "_linea.txt");
  if (documenti_.count(uri) != 0) return true;
  const std::optional<std::string> p = percorso_da_uri(uri);
  return p && cartelle_.esiste(*p);
}

std::optional<coppia_aperta> server_lsp::coppia_di(const std::string& uri) {
  const std::optional<nome_sorgente> n = riconosci_sorgente(
      nome_da_uri(uri), [&](const std::string& l) { return linea_esiste(uri, l); });
  if (!n) return std::nullopt;
  coppia_aperta c;
  c.nome_linea = n->nome_linea;
  c.nome_treno = n->nome_treno;
  const std::string nome_linea = n->nome_linea + "_linea.txt";
  // For a line source the document itself is the line side; for a train-run source the line file
  // is looked up beside it.
  const std::string uri_linea = n->linea ? uri : uri_accanto(uri, nome_linea);
  if (n->linea) {
    // An open train-run source of the route first, else the first on disk.
    std::vector<std::string> aperti;
    for (const auto& [u, d] : documenti_) {
      const std::string nome = nome_da_uri(u);
      // Only open documents in the same folder count, tested by rebuilding each one's URI beside
      // uri.
      if (uri_accanto(uri, nome) == u) aperti.push_back(nome);
    }
    std::vector<std::string> treni = treni_di(n->nome_linea, aperti);
    if (treni.empty()) {
      if (const std::optional<std::string> p = percorso_da_uri(uri))
        treni = treni_di(n->nome_linea, cartelle_.elenca(cartella_di(*p)));
    }
    // Of the candidates treni_di returns, the first is taken.
    if (!treni.empty()) c.nome_treno = treni.front();
  }
  const auto lato = [&](const std::string& u, const std::string& nome,
                        bool linea) -> std::optional<lato_coppia> {
    std::optional<std::string> t = testo_di(u);
    if (!t) return std::nullopt;
    // A side's version is set only for open documents; a side read from disk keeps nullopt.
    lato_coppia l{u, nome, testo_documento(std::move(*t)), {}, std::nullopt};
    l.analisi = analizza_sorgente(l.testo.testo(), linea);
    if (auto it = documenti_.find(u); it != documenti_.end()) l.versione = it->second.versione;
    return l;
  };
  c.linea = lato(uri_linea, nome_linea, true);
  if (!c.nome_treno.empty()) {
    // Train-run file name: line name, underscore, train name, then "-.txt"; a pair without a train
    // name gets no train side.
    const std::string nome_treno = n->nome_linea + "_" + c.nome_treno + "-.txt";
    c.treno = lato(uri_accanto(uri, nome_treno), nome_treno, false);
  }
  return c;
}

const lato_coppia* server_lsp::lato_di(const json& params, coppia_aperta*& coppia) {
  const std::string uri = params.at("textDocument").at("uri").get<std::string>();
  const auto doc = documenti_.find(uri);
  if (doc == documenti_.end()) return nullptr;
  coppia = nullptr;
  // Any compiled or provisional pair holding this URI is reused; with several matches the last in
  // key order wins.
  for (auto& [linea, c] : compilate_) {
    if (c.lato_uri(uri) != nullptr) coppia = &c;
  }
  // With no pair yet, one is built and stored provisionally; compila_dovute erases that entry
  // after storing the compiled pair under its line URI.
  if (coppia == nullptr) {
    std::optional<coppia_aperta> c = coppia_di(uri);
    if (!c) return nullptr;
    // Kept until the pair is compiled, under a key no line URI takes.
    coppia = &(compilate_["\n" + uri] = std::move(*c));
  }
  lato_coppia* l = coppia->lato_uri(uri);
  if (l == nullptr) return nullptr;
  // The side is renewed from the open document when version or text length differ, so requests see
  // edits made since the last compile.
  if (l->versione != doc->second.versione ||
      l->testo.testo().size() != doc->second.testo.testo().size()) {
    l->testo = doc->second.testo;
    // The analysis flag is true only when this side is the pair's line side.
    l->analisi = analizza_sorgente(l->testo.testo(), coppia->linea && &*coppia->linea == l);
    l->versione = doc->second.versione;
  }
  return l;
}

void server_lsp::compila_dovute(std::vector<std::string>& uscita) {
  std::set<std::string> fatte;
  // A move leaves dovute_ valid but unspecified; clear() makes it surely empty.
  const std::set<std::string> dovute = std::move(dovute_);
  dovute_.clear();
  for (const std::string& uri : dovute) {
    if (documenti_.count(uri) == 0) continue;
    std::optional<coppia_aperta> c = coppia_di(uri);
    if (!c) continue;
    if (!c->linea) {
      // A train-run source with no line source beside it: said once, at its top.
      const std::string nome = c->nome_linea + "_linea.txt";
      json d{{"range", intervallo(documenti_[uri].testo, codifica_, 0, 0)},
             {"severity", 2},
             {"source", "compila_scenario"},
             {"message", "sorgente di linea " + nome +
                             " non trovato accanto a questo file: nessuna compilazione"}};
      uscita.push_back(notifica_uscente("textDocument/publishDiagnostics",
                                        {{"uri", uri}, {"diagnostics", json::array({d})}}));
      continue;
    }
    const std::string chiave = c->linea->uri + "\n" + (c->treno ? c->treno->uri : "");
    // The key joins line URI and train URI, so when both files of a pair are due the pair compiles
    // once per pass.
    if (!fatte.insert(chiave).second) continue;
    // A pair without a train name is compiled under the name "_".
    const std::string treno = c->nome_treno.empty() ? std::string("_") : c->nome_treno;
    const std::optional<std::string> testo_treno =
        c->treno ? std::optional<std::string>(c->treno->testo.testo()) : std::nullopt;
    esito_coppia e = compila_coppia(c->nome_linea, treno, c->linea->testo.testo(), testo_treno);
    c->posati = std::move(e.posati);
    pubblica(*c, e.diagnostiche, uscita);
    // The provisional entry lato_di made for this URI is dropped, and the pair replaces any
    // earlier compile under its line URI.
    compilate_.erase("\n" + uri);
    const std::string linea = c->linea->uri;
    compilate_[linea] = std::move(*c);
  }
}

void server_lsp::pubblica(const coppia_aperta& c, const std::vector<diagnostica_editore>& d,
                          std::vector<std::string>& uscita) {
  std::map<std::string, json> per_uri;
  for (const lato_coppia* l : {c.linea ? &*c.linea : nullptr, c.treno ? &*c.treno : nullptr}) {
    // Each side starts with an empty list, so a side with no findings is cleared in the editor.
    if (l != nullptr) per_uri[l->uri] = json::array();
  }
  // A place in the pair as an editor Location; the program's own findings
  // stand at the top of the line source.
  const auto luogo = [&](const luogo_sorgente& l, const lato_coppia*& lato) {
    lato = c.lato_file(l.file);
    if (lato == nullptr) lato = &*c.linea;
    const testo_documento& t = lato->testo;
    // Row 0 or below, or a file outside the pair, lands at the line source's first position.
    if (l.riga <= 0 || lato != c.lato_file(l.file)) return intervallo(t, codifica_, 0, 0);
    // The engine's row and column are UTF-8; the range is re-expressed in codifica_ and ends at
    // the field's end or its start, whichever is later.
    const size_t da = t.offset(t.da_riga_colonna(l.riga, l.colonna, codifica_posizioni::utf8),
                               codifica_posizioni::utf8);
    return intervallo(t, codifica_, da, std::max(fine_campo(t.testo(), da), da));
  };
  for (const diagnostica_editore& x : d) {
    const lato_coppia* lato = nullptr;
    // Severity 1 is the protocol's Error; every other gravita goes out as 2, Warning.
    json j{{"range", luogo(x.luogo, lato)},
           {"severity", x.gravita == gravita_diagnostica::errore ? 1 : 2},
           {"source", "compila_scenario"},
           {"message", x.messaggio}};
    // The engine's id, as `compile --diagnostics-format=json` gives it; the
    // register's number for a diagnostic without one.
    if (!x.id.empty()) {
      j["code"] = x.id;
    } else if (x.codice) {
      j["code"] = *x.codice;
    }
    json correlate = json::array();
    for (const nota_diagnostica& n : x.note) {
      const lato_coppia* lato_nota = nullptr;
      json r = luogo(n.luogo, lato_nota);
      // A note without a row reuses its diagnostic's range and file.
      if (n.luogo.riga <= 0) {
        r = j["range"];
        lato_nota = lato;
      }
      correlate.push_back(
          {{"location", {{"uri", lato_nota->uri}, {"range", r}}}, {"message", n.messaggio}});
    }
    if (!correlate.empty()) j["relatedInformation"] = std::move(correlate);
    per_uri[lato->uri].push_back(std::move(j));
  }
  std::set<std::string>& prima = pubblicate_[c.linea->uri];
  // URIs this pair published to last time but not now get an empty list, so stale findings
  // disappear.
  for (const std::string& u : prima) {
    if (!per_uri.count(u)) per_uri[u] = json::array();
  }
  prima.clear();
  for (auto& [uri, lista] : per_uri) {
    prima.insert(uri);
    json p{{"uri", uri}, {"diagnostics", std::move(lista)}};
    // version is attached only for open documents, letting the editor match findings to the text
    // it holds.
    if (auto it = documenti_.find(uri); it != documenti_.end()) p["version"] = it->second.versione;
    uscita.push_back(notifica_uscente("textDocument/publishDiagnostics", std::move(p)));
  }
}

}  // namespace scenario
