#include "diagnostica/spiega.h"

#include "diagnostica/catalogo.h"

namespace scenario {

namespace {

std::string nome_livello(const voce_catalogo& v) {
  if (v.numero != 0) return "errore " + std::to_string(v.numero);
  return v.livello == gravita::errore ? "errore" : v.livello == gravita::avviso ? "avviso" : "nota";
}

// The message as a line of the list: an argument as "...", and a message
// that is all argument (the parser's warnings) by its explanation's first clause.
std::string sintesi(const voce_catalogo& v) {
  std::string r;
  bool parole = false;
  for (size_t i = 0; i < v.messaggio.size(); ++i) {
    if (v.messaggio[i] == '%' && i + 1 < v.messaggio.size()) {
      r += "...";
      ++i;
      continue;
    }
    r += v.messaggio[i];
    parole = parole || v.messaggio[i] != ' ';
  }
  if (parole) return r;
  const std::string_view s = v.spiegazione;
  return std::string(s.substr(0, s.find_first_of(":.")));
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
  std::string r = std::string(v->id) + " (" + nome_livello(*v) + "): " + sintesi(*v) + "\n\n" +
                  std::string(v->spiegazione) + "\n\nSbagliato:\n" + rientrato(v->esempio_errato) +
                  "\nGiusto:\n" + rientrato(v->esempio_corretto);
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
