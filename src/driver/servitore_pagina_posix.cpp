// POSIX: one listening socket bound to 127.0.0.1, every connection
// non-blocking, all of them and a wake-up pipe waited on with poll() in one
// thread of the server's own, which holds every signal (the watch reads
// them). A connection is a request head read whole (bounded in bytes and in
// time), then one answer: the page, a refusal, or an event stream kept open
// and fed at each compile, with a comment now and then so a dead client is
// found. Nothing a client sends can make the server wait on it: writes go
// out as the socket takes them, and a client that does not read in time is
// dropped. (Windows: servitore_pagina_win32.cpp.)
#ifndef _WIN32

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <list>
#include <thread>
#include <vector>

#include "driver/servitore_pagina.h"

namespace scenario {

namespace {

using orologio = std::chrono::steady_clock;

// Formats errno at the moment of the call, so it must run right after the failing system call and
// before anything else can overwrite errno.
std::string errore_sistema(const char* cosa) {
  return std::string(cosa) + ": " + std::strerror(errno);
}

// A connection's phase: reading the request head, sending its one answer, being an open event
// stream, or draining after its write side was shut.
enum class fase { testa, risposta, flusso, svuota };

// One client connection; the fd is owned and closed by the server.
struct connessione {
  int fd = -1;
  fase f = fase::testa;
  // Bytes of the head collected across reads; cleared once the head has been answered.
  std::string entrata;  // the request head as it comes
  // Pending output; a stream keeps appending to it while earlier bytes are still going out.
  std::string uscita;   // what is still to go out, from `inviati` on
  size_t inviati = 0;
  // For the head, the time it must arrive by; for an answer, the time to send it; while draining,
  // the time to close.
  orologio::time_point scadenza;  // of the phase; for a stream, its next comment
};

// One request head, as the client wrote it.
struct richiesta_http {
  std::string metodo;
  std::string bersaglio;
  // All values are kept so a request with zero or several Host headers can be refused rather than
  // picking one.
  std::vector<std::string> host;  // every Host header
};

bool carattere_token(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // The check on '\0' is needed because strchr also finds the string's terminating null.
  return std::strchr("!#$%&'*+-.^_`|~", c) != nullptr && c != '\0';
}

bool token(std::string_view t) {
  return !t.empty() && std::all_of(t.begin(), t.end(), carattere_token);
}

// ASCII only; used for header names and Host values, which are compared against fixed ASCII text.
std::string minuscolo(std::string_view t) {
  std::string r(t);
  for (char& c : r) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return r;
}

std::string_view senza_spazi(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

// The head up to its empty line (without it); false when it is not a
// request line and headers as HTTP/1.x writes them.
bool leggi_testa(std::string_view testa, richiesta_http& r) {
  // Lines end at "\n" with an optional "\r" dropped, so both "\r\n" and bare "\n" heads are read;
  // a final line without a newline is kept too.
  std::vector<std::string_view> righe;
  while (!testa.empty()) {
    const size_t a_capo = testa.find('\n');
    std::string_view riga = testa.substr(0, a_capo);
    if (!riga.empty() && riga.back() == '\r') riga.remove_suffix(1);
    righe.push_back(riga);
    if (a_capo == std::string_view::npos) break;
    testa.remove_prefix(a_capo + 1);
  }
  if (righe.empty()) return false;
  // The request line must have exactly two spaces, e.g. "GET /x HTTP/1.1" gives method "GET",
  // target "/x", version "HTTP/1.1"; a third space is refused.
  const std::string_view prima = righe[0];
  const size_t s1 = prima.find(' ');
  const size_t s2 = s1 == std::string_view::npos ? s1 : prima.find(' ', s1 + 1);
  if (s2 == std::string_view::npos || prima.find(' ', s2 + 1) != std::string_view::npos)
    return false;
  r.metodo = std::string(prima.substr(0, s1));
  r.bersaglio = std::string(prima.substr(s1 + 1, s2 - s1 - 1));
  const std::string_view versione = prima.substr(s2 + 1);
  if (!token(r.metodo) || r.bersaglio.empty() || (versione != "HTTP/1.1" && versione != "HTTP/1.0"))
    return false;
  // Control bytes and spaces in the target are refused.
  for (const char c : r.bersaglio) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
  }
  // Every later line must be "name: value" with a token name; only the Host values are kept.
  for (size_t i = 1; i < righe.size(); ++i) {
    const std::string_view riga = righe[i];
    const size_t due_punti = riga.find(':');
    if (due_punti == std::string_view::npos || !token(riga.substr(0, due_punti))) return false;
    const std::string_view valore = senza_spazi(riga.substr(due_punti + 1));
    for (const char c : valore) {
      if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) return false;
    }
    if (minuscolo(riga.substr(0, due_punti)) == "host") r.host.emplace_back(valore);
  }
  return true;
}

int cifra_esadecimale(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The path of an origin-form target, query dropped, percent-decoded; false
// for any other form or a broken escape.
bool percorso_di(std::string_view bersaglio, std::string& percorso) {
  // Only targets starting with "/" are taken; "/a%20b?q" becomes "/a b", the query and fragment
  // cut before decoding.
  if (bersaglio.empty() || bersaglio.front() != '/') return false;
  bersaglio = bersaglio.substr(0, bersaglio.find_first_of("?#"));
  percorso.clear();
  for (size_t i = 0; i < bersaglio.size(); ++i) {
    if (bersaglio[i] != '%') {
      percorso += bersaglio[i];
      continue;
    }
    // Two hex digits must follow the '%': "/%4" fails here, "/%zz" fails on the digits below.
    if (i + 2 >= bersaglio.size()) return false;
    const int a = cifra_esadecimale(bersaglio[i + 1]);
    const int b = cifra_esadecimale(bersaglio[i + 2]);
    if (a < 0 || b < 0) return false;
    percorso += static_cast<char>(a * 16 + b);
    i += 2;
  }
  return true;
}

// Builds a whole plain-text answer; `altre` holds extra header lines, each already ending in
// "\r\n". Every answer carries Connection: close, as each connection serves one request.
std::string risposta(int codice, std::string_view motivo, std::string_view corpo,
                     std::string_view altre = {}) {
  std::string r = "HTTP/1.1 ";
  r += std::to_string(codice);
  r += ' ';
  r += motivo;
  r += "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: ";
  r += std::to_string(corpo.size());
  r += "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nConnection: close\r\n";
  r += altre;
  r += "\r\n";
  r += corpo;
  return r;
}

class servitore_posix : public servitore_pagina {
 public:
  // The page path is kept decoded for comparing with decoded targets, and encoded for writing the
  // address.
  servitore_posix(std::filesystem::path file, std::string nome, limiti_servitore l)
      : file_(std::move(file)),
        percorso_pagina_("/" + nome),
        indirizzo_pagina_(percorso_codificato(nome)),
        limiti_(l) {}

  // The thread is stopped and joined before any descriptor is closed, so it never polls a closed
  // fd; when apri failed before starting the thread only the closes run.
  ~servitore_posix() override {
    if (filo_.joinable()) {
      fine_ = true;
      sveglia();
      filo_.join();
    }
    for (const connessione& c : connessioni_) close(c.fd);
    if (ascolto_ >= 0) close(ascolto_);
    if (sveglia_[0] >= 0) close(sveglia_[0]);
    if (sveglia_[1] >= 0) close(sveglia_[1]);
  }

  // On any failure the descriptors opened so far stay set and are closed by the destructor.
  bool apri(uint16_t porta, std::string& motivo) {
    if (pipe2(sveglia_, O_CLOEXEC | O_NONBLOCK) != 0) {
      motivo = errore_sistema("pipe");
      return false;
    }
    ascolto_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (ascolto_ < 0) {
      motivo = errore_sistema("socket");
      return false;
    }
    const int si = 1;
    // Lets the port be bound again at once after a previous run left it in TIME_WAIT.
    setsockopt(ascolto_, SOL_SOCKET, SO_REUSEADDR, &si, sizeof si);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(porta);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(ascolto_, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
      motivo = "127.0.0.1:" + std::to_string(porta) + ": " + std::strerror(errno);
      return false;
    }
    if (listen(ascolto_, 16) != 0) {
      motivo = errore_sistema("listen");
      return false;
    }
    // With port 0 the system picks the port; getsockname reads it back so porta() and indirizzo()
    // give the real one.
    socklen_t n = sizeof a;
    if (getsockname(ascolto_, reinterpret_cast<sockaddr*>(&a), &n) != 0) {
      motivo = errore_sistema("getsockname");
      return false;
    }
    porta_ = ntohs(a.sin_port);
    // The thread starts with every signal held: the watch reads them.
    sigset_t tutti, prima;
    // The new thread inherits the caller's mask at creation, so everything is blocked just around
    // the thread's start and the caller's mask restored right after.
    sigfillset(&tutti);
    pthread_sigmask(SIG_SETMASK, &tutti, &prima);
    filo_ = std::thread([this] { ciclo(); });
    pthread_sigmask(SIG_SETMASK, &prima, nullptr);
    return true;
  }

  uint16_t porta() const override { return porta_; }

  std::string indirizzo() const override {
    return "http://127.0.0.1:" + std::to_string(porta_) + indirizzo_pagina_;
  }

  // Called from another thread, hence the atomic count; several calls before the loop wakes are
  // sent as one event with the latest count.
  void pagina_nuova() override {
    ++generazione_;
    sveglia();
  }

 private:
  // The pipe is non-blocking: when it is full the write just fails, and the reader is already due
  // to wake anyway.
  void sveglia() {
    const char b = 1;
    [[maybe_unused]] const ssize_t n = write(sveglia_[1], &b, 1);
  }

  // Each round rebuilds the poll set: slot 0 the wake-up pipe, slot 1 the listener, then one slot
  // per connection in list order.
  void ciclo() {
    uint64_t annunciata = generazione_;
    std::vector<pollfd> fd;
    while (!fine_) {
      const auto ora = orologio::now();
      fd.clear();
      fd.push_back({sveglia_[0], POLLIN, 0});
      // When full, the listener's slot gets fd -1, which poll ignores, so no new connection is
      // accepted until one closes.
      const bool accetta = connessioni_.size() < limiti_.connessioni_massime;
      fd.push_back({accetta ? ascolto_ : -1, POLLIN, 0});
      // poll waits until the nearest connection deadline, at most an hour; a deadline already past
      // gives a wait of 0.
      auto prossima = ora + std::chrono::hours(1);
      for (const connessione& c : connessioni_) {
        short eventi = POLLIN;
        if (c.inviati < c.uscita.size()) eventi |= POLLOUT;
        fd.push_back({c.fd, eventi, 0});
        prossima = std::min(prossima, c.scadenza);
      }
      const auto attesa =
          std::chrono::duration_cast<std::chrono::milliseconds>(prossima - ora).count();
      const int n = poll(fd.data(), fd.size(), static_cast<int>(std::max<int64_t>(attesa, 0)));
      if (n < 0 && errno != EINTR) break;
      if (fd[0].revents != 0) {
        char b[64];
        // Drains the pipe until read fails (empty), so one round clears any number of wake-ups.
        while (read(sveglia_[0], b, sizeof b) > 0) {
        }
      }
      if (fine_) break;
      // Only connections already streaming get the event; a stream opened later starts with the
      // current count in apri_flusso.
      if (const uint64_t g = generazione_; g != annunciata) {
        annunciata = g;
        for (connessione& c : connessioni_) {
          if (c.f == fase::flusso) c.uscita += "event: pagina\ndata: " + std::to_string(g) + "\n\n";
        }
      }
      // Walks connections and slots together from slot 2; the fd comparison guards the pairing,
      // and an unmatched connection is still served with no events so its deadlines are checked.
      size_t i = 2;
      for (auto c = connessioni_.begin(); c != connessioni_.end(); ++i) {
        const short r = i < fd.size() && fd[i].fd == c->fd ? fd[i].revents : 0;
        if (servi(*c, r)) {
          ++c;
        } else {
          close(c->fd);
          c = connessioni_.erase(c);
        }
      }
      // New connections are accepted after the walk so they never meet the slots of this round.
      if (accetta && fd[1].revents != 0) accetta_nuove();
    }
  }

  void accetta_nuove() {
    while (connessioni_.size() < limiti_.connessioni_massime) {
      // Accepts until none is waiting (accept4 fails) or the limit is reached; each new one gets
      // the head deadline.
      const int c = accept4(ascolto_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (c < 0) return;
      connessione k;
      k.fd = c;
      k.scadenza = orologio::now() + std::chrono::milliseconds(limiti_.scadenza_richiesta_ms);
      connessioni_.push_back(std::move(k));
    }
  }

  // One connection's turn: what it sent, what it may take, its deadline.
  // False when it is done with.
  bool servi(connessione& c, short eventi) {
    const auto ora = orologio::now();
    // Reads until the socket is empty; a hang-up or error also ends up in recv, where it shows as
    // 0 or a failure.
    if ((eventi & (POLLIN | POLLHUP | POLLERR)) != 0) {
      char b[4096];
      for (;;) {
        const ssize_t n = recv(c.fd, b, sizeof b, 0);
        if (n == 0) return false;  // the client went: nothing more to tell it
        if (n < 0) {
          if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) break;
          return false;
        }
        // After the head, bytes are read and thrown away so the socket never fills, and a close by
        // the client is still seen.
        if (c.f != fase::testa) continue;  // nothing after the head is read
        c.entrata.append(b, static_cast<size_t>(n));
        if (!testa_finita(c)) {
          // A head without its end that exceeds the limit gets 431; the phase then becomes
          // risposta, so later bytes are discarded.
          if (c.entrata.size() > limiti_.testa_massima) {
            rispondi(c,
                     risposta(431, "Request Header Fields Too Large", "richiesta troppo lunga\n"));
          }
          continue;
        }
      }
    }
    if (c.inviati < c.uscita.size()) {
      // Sends as much as the socket takes now, without waiting; the rest waits for the next
      // POLLOUT.
      while (c.inviati < c.uscita.size()) {
        const ssize_t n =
            send(c.fd, c.uscita.data() + c.inviati, c.uscita.size() - c.inviati, MSG_NOSIGNAL);
        if (n < 0) {
          if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) break;
          return false;
        }
        c.inviati += static_cast<size_t>(n);
      }
      // A fully sent buffer is reset, so an empty uscita means the answer is out.
      if (c.inviati == c.uscita.size()) {
        c.uscita.clear();
        c.inviati = 0;
      }
    }
    switch (c.f) {
      case fase::testa:
        if (ora >= c.scadenza) {
          rispondi(c, risposta(408, "Request Timeout", "richiesta non finita in tempo\n"));
          // True here, since the 408 was just queued: the connection stays to send it on later
          // rounds.
          return c.inviati < c.uscita.size();
        }
        return true;
      case fase::risposta:
        if (c.uscita.empty()) {
          // Sent: the client reads it to the end before the close.
          shutdown(c.fd, SHUT_WR);
          c.f = fase::svuota;
          // The client gets 250 ms to finish reading and close; recv keeps discarding whatever it
          // sends meanwhile.
          c.scadenza = ora + std::chrono::milliseconds(250);
          return true;
        }
        return ora < c.scadenza;
      case fase::svuota:
        return ora < c.scadenza;
      case fase::flusso:
        // A stream whose client has left more than the limit unread is dropped rather than
        // buffered without end.
        if (c.uscita.size() - c.inviati > limiti_.arretrato_flusso) return false;
        if (ora >= c.scadenza) {
          // A comment line that the event stream ignores; a failed send or a growing backlog
          // reveals a dead client.
          c.uscita += ": battito\n\n";
          c.scadenza = ora + std::chrono::milliseconds(limiti_.battito_ms);
        }
        return true;
    }
    return false;
  }

  bool testa_finita(connessione& c) {
    // A head ending with a bare "\n\n" is accepted too, matching leggi_testa's line splitting.
    size_t fine = c.entrata.find("\r\n\r\n");
    if (fine == std::string::npos) fine = c.entrata.find("\n\n");
    // An end found past the limit counts as unfinished, so servi answers 431 as the buffer is
    // already larger than the limit.
    if (fine == std::string::npos || fine > limiti_.testa_massima) return false;
    richiesta_http r;
    // Checks run in order: syntax, method, one Host, our Host, then the path; the first failure
    // sets the answer.
    if (!leggi_testa(std::string_view(c.entrata).substr(0, fine), r)) {
      rispondi(c, risposta(400, "Bad Request", "richiesta non valida\n"));
    } else if (r.metodo != "GET") {
      rispondi(c, risposta(405, "Method Not Allowed", "solo GET\n", "Allow: GET\r\n"));
    } else if (r.host.size() != 1) {
      rispondi(c, risposta(400, "Bad Request", "serve un solo Host\n"));
    } else if (!host_nostro(r.host[0])) {
      rispondi(c, risposta(403, "Forbidden", "Host estraneo\n"));
    } else {
      std::string percorso;
      if (!percorso_di(r.bersaglio, percorso)) {
        rispondi(c, risposta(400, "Bad Request", "indirizzo non valido\n"));
      } else if (percorso == percorso_eventi) {
        apri_flusso(c);
      } else if (percorso == percorso_pagina_) {
        rispondi(c, pagina());
      } else {
        rispondi(c, risposta(404, "Not Found", "qui c'e' solo " + indirizzo() + "\n"));
      }
    }
    // Returns true once any answer is chosen, and frees the head's memory.
    c.entrata.clear();
    c.entrata.shrink_to_fit();
    return true;
  }

  bool host_nostro(std::string_view host) const {
    const std::string h = minuscolo(host);
    const std::string p = std::string(":").append(std::to_string(porta_));
    if (h == std::string("127.0.0.1").append(p) || h == std::string("localhost").append(p))
      return true;
    return porta_ == 80 && (h == "127.0.0.1" || h == "localhost");
  }

  // Replaces any pending output and gives the whole answer the response deadline.
  void rispondi(connessione& c, std::string testo) {
    c.uscita = std::move(testo);
    c.inviati = 0;
    c.f = fase::risposta;
    c.scadenza = orologio::now() + std::chrono::milliseconds(limiti_.scadenza_risposta_ms);
  }

  void apri_flusso(connessione& c) {
    size_t flussi = 0;
    // Counts streams already open; this connection is still in the testa phase so it is not
    // counted.
    for (const connessione& k : connessioni_) flussi += k.f == fase::flusso ? 1 : 0;
    if (flussi >= limiti_.flussi_massimi) {
      rispondi(c, risposta(503, "Service Unavailable", "troppe pagine aperte\n"));
      return;
    }
    c.f = fase::flusso;
    // The head has no length because the stream stays open; "retry: 1000" asks the page to
    // reconnect after a second, and the first event gives the current count.
    c.uscita =
        "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nCache-Control: no-store\r\n"
        "X-Content-Type-Options: nosniff\r\nConnection: keep-alive\r\n\r\nretry: 1000\n\n"
        "event: pagina\ndata: " +
        std::to_string(generazione_.load()) + "\n\n";
    c.inviati = 0;
    c.scadenza = orologio::now() + std::chrono::milliseconds(limiti_.battito_ms);
  }

  // The page as it is on the disk now: written by the watch as a whole
  // file renamed into place, so never half of one.
  std::string pagina() const {
    // O_NONBLOCK keeps a FIFO or device at that path from blocking the open; such files then fail
    // the S_ISREG check.
    const int fd = open(file_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return risposta(503, "Service Unavailable", "pagina non ancora scritta\n");
    struct stat st {};
    std::string corpo;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              static_cast<uint64_t>(st.st_size) <= limiti_.pagina_massima;
    if (ok) {
      corpo.resize(static_cast<size_t>(st.st_size));
      size_t letti = 0;
      // Reads exactly the size fstat gave; a file that got shorter meanwhile hits end of file (n
      // == 0) and is answered 503.
      while (ok && letti < corpo.size()) {
        const ssize_t n = read(fd, corpo.data() + letti, corpo.size() - letti);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) letti += static_cast<size_t>(n);
      }
    }
    close(fd);
    if (!ok) return risposta(503, "Service Unavailable", "pagina illeggibile\n");
    std::string r =
        "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
        std::to_string(corpo.size()) +
        "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nConnection: "
        "close\r\n\r\n";
    return r + corpo;
  }

  const std::filesystem::path file_;
  const std::string percorso_pagina_;   // decoded, as requests are compared
  const std::string indirizzo_pagina_;  // encoded, as the address is written
  const limiti_servitore limiti_;
  int ascolto_ = -1;
  int sveglia_[2] = {-1, -1};
  uint16_t porta_ = 0;
  std::atomic<uint64_t> generazione_{0};
  std::atomic<bool> fine_{false};
  // A list, so erasing a connection during the walk leaves the other iterators valid.
  std::list<connessione> connessioni_;  // the server's thread alone touches them
  std::thread filo_;
};

}  // namespace

std::unique_ptr<servitore_pagina> servitore_pagina::avvia(const std::filesystem::path& file,
                                                          const std::string& nome, uint16_t porta,
                                                          std::string& motivo, limiti_servitore l) {
  auto s = std::make_unique<servitore_posix>(file, nome, l);
  // A failed open drops the object, whose destructor closes what was opened; the caller sees null
  // with the reason.
  if (!s->apri(porta, motivo)) return nullptr;
  return s;
}

}  // namespace scenario

#endif  // _WIN32
