// The page's server, spoken to over real sockets as a browser or a hostile
// client would: the page and the event stream to GET with this address in
// Host, everything else refused with its status, requests too long or too
// slow cut short, nothing but 127.0.0.1 listening, and every stream told of
// a new page. POSIX only, as the server (Windows refuses --serve).
#ifndef _WIN32

#include "driver/servitore_pagina.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "driver/cartella_prova.h"

namespace scenario {
namespace {

using namespace std::chrono_literals;

// A client socket connected to `indirizzo`:`porta`; -1 when refused.
int collega(uint16_t porta, const char* indirizzo = "127.0.0.1") {
  // SOCK_CLOEXEC keeps the socket from being inherited across an exec. inet_pton's result is not
  // checked, so indirizzo has to be valid dotted IPv4 text.
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(porta);
  inet_pton(AF_INET, indirizzo, &a.sin_addr);
  // On a failed connect the descriptor is closed here, so callers only ever get back an open
  // socket or -1.
  if (connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// send may take only part of the text, so the loop resumes at offset i. MSG_NOSIGNAL turns writing
// to a closed peer into an error instead of SIGPIPE, and any error or zero return simply ends the
// loop, since some requests are expected to be cut off by the server.
void manda(int fd, const std::string& t) {
  size_t i = 0;
  while (i < t.size()) {
    const ssize_t n = send(fd, t.data() + i, t.size() - i, MSG_NOSIGNAL);
    if (n <= 0) return;
    i += static_cast<size_t>(n);
  }
}

// What comes back until the server closes, or until `entro` passes.
std::string ricevi(int fd, std::chrono::milliseconds entro = 5000ms,
                   const std::string& basta = {}) {
  // poll waits in 50 ms steps so the deadline is checked even while nothing arrives. recv
  // returning 0 (an orderly close) or an error ends the read. A non-empty basta stops the read as
  // soon as it shows up, for streams that never close.
  std::string r;
  const auto fine = std::chrono::steady_clock::now() + entro;
  while (std::chrono::steady_clock::now() < fine) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    char b[4096];
    const ssize_t n = recv(fd, b, sizeof b, 0);
    if (n <= 0) break;
    r.append(b, static_cast<size_t>(n));
    if (!basta.empty() && r.find(basta) != std::string::npos) break;
  }
  return r;
}

// Opens one connection per request. When connect fails it returns "rifiutata", which has no status
// line, so stato reads it as 0.
std::string chiedi(uint16_t porta, const std::string& richiesta) {
  const int fd = collega(porta);
  if (fd < 0) return "rifiutata";
  manda(fd, richiesta);
  std::string r = ricevi(fd);
  close(fd);
  return r;
}

// A minimal well-formed request: request line, Host, one other header and the blank line that ends
// the head.
std::string get(const std::string& percorso, const std::string& host) {
  return "GET " + percorso + " HTTP/1.1\r\nHost: " + host + "\r\nUser-Agent: prova\r\n\r\n";
}

// The status line's number, or 0.
int stato(const std::string& risposta) {
  // Checks for the prefix and at least 12 bytes, so the three digits at offsets 9 to 11 exist:
  // "HTTP/1.1 404 Not Found" gives 404, and an empty reply after a timeout gives 0.
  if (risposta.rfind("HTTP/1.1 ", 0) != 0 || risposta.size() < 12) return 0;
  return std::stoi(risposta.substr(9, 3));
}

class ServitorePagina : public ::testing::Test {
 protected:
  void SetUp() override {
    // The 100000 padding bytes make the page much larger than the 4096-byte chunks ricevi reads,
    // so the byte-for-byte check covers a response that arrives in many pieces.
    pagina_ = "<!DOCTYPE html>\n<title>Citt\xC3\xA0</title>\n" + std::string(100000, 'x');
    prova::scrivi(c_ / nome_, pagina_);
    limiti_servitore l;
    l.scadenza_richiesta_ms = 400;
    l.battito_ms = 300;
    std::string motivo;
    // Port 0 lets the system pick a port; avvia returns null and fills motivo when it fails. The
    // short request deadline and heartbeat keep the timing tests quick.
    s_ = servitore_pagina::avvia(c_ / nome_, nome_, 0, motivo, l);
    ASSERT_TRUE(s_) << motivo;
    // The one Host value that matches both the listening address and the port exactly.
    host_ = "127.0.0.1:" + std::to_string(s_->porta());
  }

  prova::cartella_prova c_;
  // The à is held as its two UTF-8 bytes, which appear in the URL path as %C3%A0.
  const std::string nome_ = "Citt\xC3\xA0_T_vista.html";
  std::string pagina_;
  std::unique_ptr<servitore_pagina> s_;
  std::string host_;
};

TEST_F(ServitorePagina, LaPaginaSoloAlSuoIndirizzo) {
  // The address percent-encodes the name's non-ASCII bytes. The same path is accepted with a query
  // string after it, and localhost is accepted in any letter case in place of 127.0.0.1.
  EXPECT_EQ(s_->indirizzo(),
            "http://127.0.0.1:" + std::to_string(s_->porta()) + "/Citt%C3%A0_T_vista.html");
  for (const std::string& host : {host_, "localhost:" + std::to_string(s_->porta()),
                                  "LOCALHOST:" + std::to_string(s_->porta())}) {
    const std::string r = chiedi(s_->porta(), get("/Citt%C3%A0_T_vista.html?x=1", host));
    ASSERT_EQ(stato(r), 200) << host << "\n" << r.substr(0, 300);
    EXPECT_NE(r.find("Content-Type: text/html; charset=utf-8\r\n"), std::string::npos);
    EXPECT_NE(r.find("Cache-Control: no-store\r\n"), std::string::npos);
    // Everything after the blank line that ends the head is the body.
    EXPECT_EQ(r.substr(r.find("\r\n\r\n") + 4), pagina_) << "the file, byte for byte";
  }
  // The page rewritten is served as it now is.
  prova::scrivi(c_ / nome_, "nuova");
  const std::string r = chiedi(s_->porta(), get("/Citt%C3%A0_T_vista.html", host_));
  EXPECT_EQ(r.substr(r.find("\r\n\r\n") + 4), "nuova");
}

TEST_F(ServitorePagina, RifiutaAltriPercorsiMetodiEHost) {
  const std::string pagina = "/Citt%C3%A0_T_vista.html";
  const struct {
    std::string richiesta;
    int stato;
  } casi[] = {
      {get("/", host_), 404},
      {get("/altro.html", host_), 404},
      {get("/../../etc/passwd", host_), 404},
      {get("/Citt%C3%A0_T_vista.html/", host_), 404},
      {get("/eventi/x", host_), 404},
      {"POST " + pagina + " HTTP/1.1\r\nHost: " + host_ + "\r\nContent-Length: 3\r\n\r\nabc", 405},
      {"HEAD " + pagina + " HTTP/1.1\r\nHost: " + host_ + "\r\n\r\n", 405},
      {"PUT /eventi HTTP/1.1\r\nHost: " + host_ + "\r\n\r\n", 405},
      {"OPTIONS * HTTP/1.1\r\nHost: " + host_ + "\r\n\r\n", 405},
      {get(pagina, "evil.example:" + std::to_string(s_->porta())), 403},
      {get(pagina, "evil.example"), 403},
      {get(pagina, "127.0.0.1"), 403},
      {get(pagina, "127.0.0.1:1"), 403},
      {get(pagina, "127.0.0.1.evil.example:" + std::to_string(s_->porta())), 403},
      {get("/eventi", "attacker.test:" + std::to_string(s_->porta())), 403},
      {"GET " + pagina + " HTTP/1.1\r\n\r\n", 400},
      {"GET " + pagina + " HTTP/1.1\r\nHost: " + host_ + "\r\nHost: " + host_ + "\r\n\r\n", 400},
      {"GET http://" + host_ + pagina + " HTTP/1.1\r\nHost: " + host_ + "\r\n\r\n", 400},
      {get("/Citt%zz", host_), 400},
      {get("/%", host_), 400},
      {"GET " + pagina + " HTTP/2.0\r\nHost: " + host_ + "\r\n\r\n", 400},
      {"GET  " + pagina + " HTTP/1.1\r\nHost: " + host_ + "\r\n\r\n", 400},
      {"GET " + pagina + " HTTP/1.1\r\nHost " + host_ + "\r\n\r\n", 400},
      {"GET " + pagina + " HTTP/1.1\r\nHo st: " + host_ + "\r\n\r\n", 400},
      {std::string("GET \x01 HTTP/1.1\r\nHost: ") + host_ + "\r\n\r\n", 400},
      {"\r\n\r\n", 400},
      {"garbage\r\n\r\n", 400},
      {std::string("\0\0\0\0\r\n\r\n", 8), 400},
  };
  for (const auto& c : casi) {
    const std::string r = chiedi(s_->porta(), c.richiesta);
    EXPECT_EQ(stato(r), c.stato) << c.richiesta << "\n-> " << r.substr(0, 200);
    // No refusal may carry the page itself, which is detected by its <title>.
    EXPECT_EQ(r.find("<title>"), std::string::npos) << c.richiesta;
    if (c.stato == 405) {
      EXPECT_NE(r.find("Allow: GET\r\n"), std::string::npos);
    }
  }
  // Still serving after all of that.
  EXPECT_EQ(stato(chiedi(s_->porta(), get(pagina, host_))), 200);
}

TEST_F(ServitorePagina, AscoltaSoloSu127001) {
  const int fd = collega(s_->porta(), "127.0.0.2");
  EXPECT_LT(fd, 0) << "127.0.0.2 reaches the same host, but the server is bound to 127.0.0.1";
  if (fd >= 0) close(fd);
  const int giusta = collega(s_->porta());
  ASSERT_GE(giusta, 0);
  sockaddr_in a{};
  socklen_t n = sizeof a;
  ASSERT_EQ(getpeername(giusta, reinterpret_cast<sockaddr*>(&a), &n), 0);
  // ntohl brings the peer address into host order before it is compared with INADDR_LOOPBACK.
  EXPECT_EQ(ntohl(a.sin_addr.s_addr), INADDR_LOOPBACK);
  close(giusta);
}

TEST_F(ServitorePagina, RichiesteTroppoLungheOLenteTroncate) {
  // A head past the limit, never ended: refused, not waited for.
  {
    const int fd = collega(s_->porta());
    ASSERT_GE(fd, 0);
    // 20000 bytes of one header with no end in sight: the server answers 431 without waiting for a
    // blank line that never comes.
    manda(fd, "GET /x HTTP/1.1\r\nHost: " + host_ + "\r\nX: " + std::string(20000, 'a'));
    EXPECT_EQ(stato(ricevi(fd)), 431);
    close(fd);
  }
  // A client that stops halfway: a time-out, and the connection closed.
  {
    const int fd = collega(s_->porta());
    ASSERT_GE(fd, 0);
    // The head stops midway; with the 400 ms request deadline set in SetUp, the 408 has to arrive
    // well within 3 s.
    manda(fd, "GET / HTTP/1.1\r\nHo");
    const auto inizio = std::chrono::steady_clock::now();
    const std::string r = ricevi(fd, 5000ms);
    EXPECT_EQ(stato(r), 408) << r;
    EXPECT_LT(std::chrono::steady_clock::now() - inizio, 3s);
    close(fd);
  }
  // Connections opened and left silent past the limit of open ones: the
  // server drops them in time and answers again.
  std::vector<int> mute;
  // Forty connections that never send anything; any that fail to connect are simply not kept. The
  // real request that follows must still get 200 within 4 s while all of these stay open.
  for (int i = 0; i < 40; ++i) {
    const int fd = collega(s_->porta());
    if (fd >= 0) mute.push_back(fd);
  }
  const auto inizio = std::chrono::steady_clock::now();
  EXPECT_EQ(stato(chiedi(s_->porta(), get("/Citt%C3%A0_T_vista.html", host_))), 200);
  EXPECT_LT(std::chrono::steady_clock::now() - inizio, 4s);
  for (const int fd : mute) close(fd);
  // A client that closes at once, or resets, leaves it serving.
  for (int i = 0; i < 5; ++i) {
    const int fd = collega(s_->porta());
    // SO_LINGER with a zero timeout makes close send a reset instead of an orderly close, so the
    // server meets a reset while the reply may still be in flight.
    linger l{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    manda(fd, get("/Citt%C3%A0_T_vista.html", host_));
    close(fd);
  }
  EXPECT_EQ(stato(chiedi(s_->porta(), get("/Citt%C3%A0_T_vista.html", host_))), 200);
}

// /eventi answers with an event named pagina carrying 0. Each pagina_nuova call sends the next
// number, and between events a ": battito" comment line arrives; with battito_ms set to 300, the
// 1500 ms wait is enough to see one.
TEST_F(ServitorePagina, IlFlussoDiceOgniPaginaNuova) {
  const int fd = collega(s_->porta());
  ASSERT_GE(fd, 0);
  manda(fd, get("/eventi", host_));
  // The stream never closes, so each read stops at its expected event instead of running out the
  // time.
  std::string r = ricevi(fd, 3000ms, "data: 0\n\n");
  EXPECT_EQ(stato(r), 200) << r;
  EXPECT_NE(r.find("Content-Type: text/event-stream\r\n"), std::string::npos);
  EXPECT_NE(r.find("event: pagina\ndata: 0\n\n"), std::string::npos) << r;
  s_->pagina_nuova();
  r = ricevi(fd, 3000ms, "data: 1\n\n");
  EXPECT_NE(r.find("event: pagina\ndata: 1\n\n"), std::string::npos) << r;
  // Kept open, with a comment now and then.
  r = ricevi(fd, 1500ms, ": battito\n\n");
  EXPECT_NE(r.find(": battito\n\n"), std::string::npos) << r;
  close(fd);
}

// Destroying the server while a stream is open must return within 2 s, and the client must then
// reach end of stream with no further data.
TEST_F(ServitorePagina, FinisceConUnFlussoAperto) {
  const int fd = collega(s_->porta());
  ASSERT_GE(fd, 0);
  manda(fd, get("/eventi", host_));
  ricevi(fd, 2000ms, "data: 0\n\n");
  const auto inizio = std::chrono::steady_clock::now();
  s_.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - inizio, 2s);
  EXPECT_EQ(ricevi(fd, 2000ms), "") << "closed by the server's end";
  close(fd);
}

TEST(ServitorePaginaIndirizzo, UnaPortaPresaERifiutata) {
  prova::cartella_prova c;
  std::string motivo;
  auto a = servitore_pagina::avvia(c / "p.html", "p.html", 0, motivo);
  ASSERT_TRUE(a) << motivo;
  auto b = servitore_pagina::avvia(c / "p.html", "p.html", a->porta(), motivo);
  EXPECT_FALSE(b);
  EXPECT_NE(motivo.find("127.0.0.1:" + std::to_string(a->porta()) + ": "), std::string::npos)
      << motivo;
  // Space, slash and percent become %20, %2F and %25, and the à bytes become %C3%A0; because the
  // slash is escaped, the name stays a single path segment.
  EXPECT_EQ(percorso_codificato("a b/c%\xC3\xA0.html"), "/a%20b%2Fc%25%C3%A0.html");
}

}  // namespace
}  // namespace scenario

#endif  // _WIN32
