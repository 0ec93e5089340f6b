#include "lsp/ciclo_lsp.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "lsp/lettore_messaggi.h"
#include "lsp/scrittore_messaggi.h"
#include "lsp/server_lsp.h"

namespace scenario {

namespace {

using orologio = std::chrono::steady_clock;

// Messages read but not yet answered stay below these bounds: the reader
// waits for room.
constexpr size_t messaggi_in_coda = 256;
constexpr size_t byte_in_coda = 2 * byte_massimi_messaggio;

struct coda {
  std::mutex m;
  std::condition_variable cambiata;
  std::deque<lettura_messaggio> messaggi;
  size_t byte = 0;
  bool finita = false;  // the stream has ended
  bool chiusa = false;  // the server has stopped: nothing more is wanted
};

// Only small messages can be a cancellation; they are parsed to be sure, as
// JSON may write the method's "/" escaped.
bool e_annullamento(const std::string& corpo) {
  if (corpo.size() > 1024 || corpo.find("cancelRequest") == std::string::npos) return false;
  const nlohmann::json j = nlohmann::json::parse(corpo, nullptr, false);
  return j.is_object() && j.value("method", "") == "$/cancelRequest";
}

void leggi_tutto(const std::shared_ptr<coda>& q, std::istream& in) {
  lettore_messaggi lettore(in, byte_massimi_messaggio);
  for (;;) {
    lettura_messaggio m = lettore.leggi();
    std::unique_lock lk(q->m);
    if (m.tipo == tipo_lettura::fine || q->chiusa) {
      q->finita = true;
      q->cambiata.notify_all();
      return;
    }
    q->cambiata.wait(lk, [&] {
      return q->chiusa || (q->messaggi.size() < messaggi_in_coda && q->byte < byte_in_coda);
    });
    if (q->chiusa) return;
    q->byte += m.corpo.size();
    if (m.tipo == tipo_lettura::messaggio && e_annullamento(m.corpo)) {
      q->messaggi.push_front(std::move(m));
    } else {
      q->messaggi.push_back(std::move(m));
    }
    q->cambiata.notify_all();
  }
}

}  // namespace

int ciclo_lsp(std::istream& in, std::ostream& out, cartelle_sorgenti& cartelle, bool in_processo) {
  auto q = std::make_shared<coda>();
  std::thread lettore([q, &in] { leggi_tutto(q, in); });
  server_lsp server(cartelle);
  scrittore_messaggi scrittore(out);
  std::vector<std::string> uscita;
  // A compile is due at `scadenza` while `in_attesa`; the burst began at `prima_modifica`.
  bool in_attesa = false;
  orologio::time_point scadenza{}, prima_modifica{};
  const auto invia = [&] {
    for (const std::string& u : uscita) scrittore.scrivi(u);
    uscita.clear();
  };
  while (!server.uscito() && !scrittore.guasto()) {
    std::unique_lock lk(q->m);
    const auto pronta = [&] { return !q->messaggi.empty() || q->finita; };
    if (in_attesa) {
      q->cambiata.wait_until(lk, scadenza, pronta);
    } else {
      q->cambiata.wait(lk, pronta);
    }
    if (in_attesa && orologio::now() >= scadenza) {
      lk.unlock();
      server.compila_dovute(uscita);
      invia();
      in_attesa = false;
      continue;
    }
    if (q->messaggi.empty()) break;  // the stream ended: the editor is gone
    lettura_messaggio m = std::move(q->messaggi.front());
    q->messaggi.pop_front();
    q->byte -= m.corpo.size();
    q->cambiata.notify_all();
    lk.unlock();
    const uint64_t modifiche = server.modifiche();
    switch (m.tipo) {
      case tipo_lettura::messaggio:
        server.ricevi(m.corpo, uscita);
        break;
      case tipo_lettura::troppo_grande:
        server.rifiuta("messaggio di " + std::to_string(m.dimensione) +
                           " byte, oltre il massimo di " + std::to_string(byte_massimi_messaggio),
                       uscita);
        break;
      case tipo_lettura::intestazione_errata:
        server.rifiuta("intestazione senza Content-Length valido", uscita);
        break;
      case tipo_lettura::fine:
        break;
    }
    invia();
    // Each edit puts the compile off again, up to a second after the first.
    if (server.modifiche() != modifiche && server.compilazioni_dovute()) {
      const auto ora = orologio::now();
      if (!in_attesa) prima_modifica = ora;
      in_attesa = true;
      scadenza = std::min(ora + std::chrono::milliseconds(server.ritardo_ms()),
                          prima_modifica + std::chrono::seconds(1));
    }
  }
  {
    std::lock_guard lk(q->m);
    q->chiusa = true;
    q->cambiata.notify_all();
  }
  // A reader still blocked on the editor's stream is left to the process's end.
  if (!in_processo) {
    lettore.join();
  } else {
    lettore.detach();
  }
  return server.stato_uscita();
}

}  // namespace scenario
