// compile --watch --view --serve: the page served on the loopback interface
// alone (127.0.0.1), read from the disk at each request, so it is byte for
// byte the file the watch wrote; and an event stream (server-sent events)
// that tells every open page when a compile has rewritten it. GET only, two
// paths only, a Host header naming this address only (no page of another
// site can reach it through a name that resolves here). Every request is
// bounded in size and time; a slow or hostile client is dropped, never
// waited for. One thread of its own, ended when the object goes.
// POSIX only: a Windows build refuses --serve (servitore_disponibile).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace scenario {

#ifdef _WIN32
inline constexpr bool servitore_disponibile = false;
#else
inline constexpr bool servitore_disponibile = true;
#endif

struct limiti_servitore {
  size_t testa_massima = 8192;         // bytes of a request's line and headers
  int scadenza_richiesta_ms = 5000;    // to send them whole
  int scadenza_risposta_ms = 30000;    // to take a whole page
  size_t connessioni_massime = 32;     // open at once, event streams included
  size_t flussi_massimi = 16;          // event streams at once
  int battito_ms = 15000;              // a comment on every stream this often
  size_t arretrato_flusso = 65536;     // bytes a stream may leave unread
  uint64_t pagina_massima = 64 << 20;  // a larger file is not served
};

// The path of the event stream; a page is named ..._vista.html, never this.
inline constexpr const char* percorso_eventi = "/eventi";

class servitore_pagina {
 public:
  // Listens on 127.0.0.1:`porta` (0: a port the system picks) and serves
  // `file` as "/" + `nome` (the name percent-encoded in the address). Null
  // on a failure, with the system's reason in `motivo`.
  static std::unique_ptr<servitore_pagina> avvia(const std::filesystem::path& file,
                                                 const std::string& nome, uint16_t porta,
                                                 std::string& motivo, limiti_servitore l = {});
  virtual ~servitore_pagina() = default;

  virtual uint16_t porta() const = 0;
  // "http://127.0.0.1:PORT/NAME", the page's address.
  virtual std::string indirizzo() const = 0;
  // The page was rewritten: every event stream is told, with the count.
  virtual void pagina_nuova() = 0;
};

// "/Citt%C3%A0_T_vista.html": a file name as a path of the address, every
// byte but the unreserved ones percent-encoded.
std::string percorso_codificato(const std::string& nome);

}  // namespace scenario
