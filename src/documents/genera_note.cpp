/*
 * Lays out the notes as lines: a title, a fixed heading, then the author's paragraphs or else a
 * generated summary. Each paragraph is wrapped by spezza to the text width and marked, and the
 * credit and contact lines follow.
 */
#include "documents/genera_note.h"

#include "documents/impaginazione.h"
#include "documents/testi_comuni.h"

namespace scenario {

namespace {

constexpr size_t rientro = 3;
// Text lines leave room for the three-column indent, so each finished line fits colonne_note.
constexpr size_t testo_riga = colonne_note - rientro;

void spezza(std::string_view riga, std::vector<std::string>& fuori) {
  std::string corrente;
  size_t i = 0;
  while (i < riga.size()) {
    while (i < riga.size() && riga[i] == ' ') ++i;
    size_t fine = riga.find(' ', i);
    if (fine == std::string_view::npos) fine = riga.size();
    std::string_view parola = riga.substr(i, fine - i);
    i = fine;
    if (parola.empty()) continue;
    // Adding the word and its space would pass the width, so the current line is closed first.
    if (!corrente.empty() && corrente.size() + 1 + parola.size() > testo_riga) {
      fuori.push_back(std::move(corrente));
      corrente.clear();
    }
    // A word longer than a line is emitted in full-width pieces on lines of their own, and its
    // remainder starts the next line.
    while (parola.size() > testo_riga) {
      if (!corrente.empty()) fuori.push_back(std::move(corrente));
      corrente.clear();
      fuori.emplace_back(parola.substr(0, testo_riga));
      parola.remove_prefix(testo_riga);
    }
    if (parola.empty()) continue;
    if (!corrente.empty()) corrente += ' ';
    corrente += parola;
  }
  if (!corrente.empty()) fuori.push_back(std::move(corrente));
}

std::vector<std::string> riassunto(const fatti_scenario& f) {
  std::vector<std::string> p;
  // Whole kilometres print without decimals: 12000 m gives "12" and 12500 m gives "12.500".
  const std::string km =
      f.lunghezza % 1000 == 0 ? std::to_string(f.lunghezza / 1000) : km_decimali(f.lunghezza);
  if (f.stazioni.size() >= 2) {
    const stazione_documento& a = f.stazioni.front();
    const stazione_documento& b = f.stazioni.back();
    std::string t = "Percorso di " + km + " km da " + lettere_miste(pulito(a.nome)) + " a " +
                    lettere_miste(pulito(b.nome)) + ", con " + std::to_string(f.stazioni.size()) +
                    " stazioni.";
    // Times appear only when both the first and the last station are timetabled.
    if (a.con_orario && b.con_orario)
      t += " Partenza alle " + orario_testo(a.orario) + ", arrivo alle " + orario_testo(b.orario) +
           ".";
    p.push_back(t);
  } else {
    p.push_back("Percorso di " + km + " km.");
  }
  const size_t n = f.rallentamenti.size();
  p.push_back(n == 0   ? std::string("Nessun rallentamento in vigore.")
              : n == 1 ? std::string("Un rallentamento in vigore: vedi l'ordine di rallentamento.")
                       : std::to_string(n) +
                             " rallentamenti in vigore: vedi l'ordine di rallentamento.");
  return p;
}

}  // namespace

std::vector<std::string> paragrafo_impaginato(std::string_view testo) {
  std::vector<std::string> righe;
  size_t da = 0;
  // The <= makes a trailing "\n" or an empty text run once more on an empty piece, and spezza
  // turns that into no line, so blank lines vanish.
  while (da <= testo.size()) {
    size_t a = testo.find('\n', da);
    if (a == std::string_view::npos) a = testo.size();
    spezza(pulito(testo.substr(da, a - da)), righe);
    da = a + 1;
  }
  // Only the paragraph's first line gets " - "; every later line, the author's own breaks
  // included, gets three spaces.
  for (size_t i = 0; i < righe.size(); ++i) righe[i] = (i == 0 ? " - " : "   ") + righe[i];
  return righe;
}

std::vector<std::string> note_di(const fatti_scenario& f, const sorgente_documenti& d) {
  const std::string testa = std::string(14, ' ') + "Treno " + numero_treno(f, d) + " sul percorso ";
  // resta is the room left for the route name after the title prefix, or 0 when the prefix already
  // fills the width.
  const size_t resta = testa.size() < colonne_note ? colonne_note - testa.size() : 0;
  std::vector<std::string> t{
      testa + abbrevia(nome_percorso(f, d), resta),
      "",
      " Note sullo scenario:",
      "",
  };
  const std::vector<std::string> paragrafi = d.paragrafi.empty() ? riassunto(f) : d.paragrafi;
  for (const std::string& p : paragrafi) {
    for (std::string& r : paragrafo_impaginato(p)) t.push_back(std::move(r));
  }
  if (d.autore || d.contatto) t.push_back("");
  // The credit and the contact are one line each where they fit.
  for (const auto* riga : {&d.autore, &d.contatto}) {
    if (!*riga) continue;
    std::vector<std::string> pezzi;
    spezza(pulito(**riga), pezzi);
    // Credit and contact wrap to testo_riga and take a one-space indent instead of the paragraph
    // markers.
    for (const std::string& x : pezzi) t.push_back(" " + x);
  }
  return t;
}

}  // namespace scenario
