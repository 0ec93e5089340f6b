#include "diagnostica/spiega.h"

#include "diagnostica/catalogo.h"

namespace scenario {

namespace {

std::string nome_livello(const voce_catalogo& v) {
  if (v.numero != 0) return "errore " + std::to_string(v.numero);
  return v.livello == gravita::errore ? "errore" : v.livello == gravita::avviso ? "avviso" : "nota";
}

// Each line of an example indented under its heading.
std::string rientrato(std::string_view t) {
  std::string r = "    ";
  for (const char c : t) {
    r += c;
    if (c == '\n') r += "    ";
  }
  return r + "\n";
}

}  // namespace

std::string spiegazione_id(std::string_view id) {
  const voce_catalogo* v = cerca_voce(id);
  if (v == nullptr) return {};
  std::string r = std::string(v->id) + " (" + nome_livello(*v) + "): " + std::string(v->messaggio) +
                  "\n\n" + std::string(v->spiegazione) + "\n\nSbagliato:\n" +
                  rientrato(v->esempio_errato) + "\nGiusto:\n" + rientrato(v->esempio_corretto);
  if (v->numero == 0) {
    r += "\nIl livello si cambia con -W " + std::string(v->id) + " (avviso), -A " +
         std::string(v->id) + " (ignorato) o -D " + std::string(v->id) + " (errore).\n";
  } else {
    r += "\nE' un errore del registro: i file compilati non lo ammettono, nessun livello lo "
         "cambia.\n";
  }
  return r;
}

std::string elenco_id() {
  std::string r;
  for (const voce_catalogo& v : catalogo())
    r +=
        "  " + std::string(v.id) + " (" + nome_livello(v) + "): " + std::string(v.messaggio) + "\n";
  return r;
}

}  // namespace scenario
