// Framing: what the reader makes of each stream, message by message.
#include "lsp/lettore_messaggi.h"

#include <gtest/gtest.h>

#include <sstream>

namespace scenario {
namespace {

std::string esito(const lettura_messaggio& m) {
  switch (m.tipo) {
    case tipo_lettura::messaggio:
      return "M:" + m.corpo;
    case tipo_lettura::troppo_grande:
      return "G:" + std::to_string(m.dimensione);
    case tipo_lettura::intestazione_errata:
      return "E";
    case tipo_lettura::fine:
      return "F";
  }
  return "?";
}

// Every reading up to and including the end, joined by "|".
std::string letture(const std::string& flusso, size_t massimo = 16) {
  std::istringstream in(flusso);
  lettore_messaggi l(in, massimo);
  std::string r;
  for (int i = 0; i < 20; ++i) {
    const lettura_messaggio m = l.leggi();
    r += (r.empty() ? "" : "|") + esito(m);
    if (m.tipo == tipo_lettura::fine) break;
  }
  return r;
}

TEST(LettoreMessaggi, Tabella) {
  struct caso {
    std::string flusso;
    std::string atteso;
  };
  const caso casi[] = {
      {"", "F"},
      {"Content-Length: 2\r\n\r\n{}", "M:{}|F"},
      {"content-length:2\n\n{}Content-Length: 3\r\n\r\n[1]", "M:{}|M:[1]|F"},
      {"Content-Length: 2\r\nContent-Type: application/vscode-jsonrpc; charset=utf-8\r\n\r\n{}",
       "M:{}|F"},
      {"\r\n\r\nContent-Length: 0\r\n\r\n", "M:|F"},
      // Without a valid length the block is refused and the next one read.
      {"Content-Type: x\r\n\r\nContent-Length: 2\r\n\r\n{}", "E|M:{}|F"},
      {"Content-Length: 2x\r\n\r\n", "E|F"},
      {"Content-Length: -2\r\n\r\n", "E|F"},
      {"Content-Length: 99999999999999999999999\r\n\r\n", "E|F"},
      {"garbage without colon\r\n\r\n", "E|F"},
      // Too large: skipped whole, the stream stays framed.
      {"Content-Length: 20\r\n\r\n01234567890123456789Content-Length: 2\r\n\r\n{}", "G:20|M:{}|F"},
      // Cut short: the end.
      {"Content-Length: 10\r\n\r\n{}", "F"},
      {"Content-Length: 40\r\n\r\n{}", "F"},
      {"Content-Length: 2\r\n", "F"},
  };
  for (const caso& k : casi) EXPECT_EQ(letture(k.flusso), k.atteso) << k.flusso;
}

TEST(LettoreMessaggi, RigheDiIntestazioneLunghissimeNonSonoTrattenute) {
  // A header line of 10 MB: read through, cut, refused; memory stays small.
  const std::string flusso =
      "X-" + std::string(10 << 20, 'a') + ": 1\r\n\r\nContent-Length: 2\r\n\r\n{}";
  EXPECT_EQ(letture(flusso), "E|M:{}|F");
}

}  // namespace
}  // namespace scenario
