// The editor's messages off a byte stream: a header block ("Content-Length:
// N", other headers ignored, each line ended by CR LF or LF) and N bytes of
// body. Memory stays bounded whatever arrives: header lines are cut at a
// fixed length, and a body above `massimo` bytes is skipped in pieces, never
// held, and reported with its size so the server can answer it.
#pragma once

#include <cstddef>
#include <istream>
#include <string>

namespace scenario {

enum class tipo_lettura {
  messaggio,            // `corpo` holds one body
  troppo_grande,        // a body of `dimensione` bytes, skipped
  intestazione_errata,  // a header block without a valid Content-Length
  fine,                 // the stream ended (between or inside messages)
};

struct lettura_messaggio {
  tipo_lettura tipo = tipo_lettura::fine;
  std::string corpo;
  size_t dimensione = 0;
};

class lettore_messaggi {
 public:
  lettore_messaggi(std::istream& in, size_t massimo) : in_(in), massimo_(massimo) {}
  lettura_messaggio leggi();

 private:
  // One header line without its end; false at the end of the stream.
  bool riga_intestazione(std::string& riga);

  std::istream& in_;
  size_t massimo_;
};

// The largest body the server reads: a 10 MB document written as JSON with
// every byte escaped fits, and nothing larger is ever held.
inline constexpr size_t byte_massimi_messaggio = size_t{96} << 20;

}  // namespace scenario
