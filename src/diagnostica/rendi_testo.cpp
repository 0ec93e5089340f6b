#include "diagnostica/rendi_testo.h"

#include "diagnostica/messaggio.h"
#include "diagnostica/testo.h"

namespace scenario {

namespace {

// A long line is quoted in a window of this many bytes around the column,
// marked "..." where it is cut: a 60 MB line never reaches the terminal.
constexpr size_t finestra_citazione = 160;

bool continuazione(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// What stands under printable text: a tab under a tab (so the caret lines
// up whatever the tab stops), a space under every other character.
std::string sotto(std::string_view stampato) {
  std::string r;
  percorri_testo(
      stampato, [&r](std::string_view) { r += ' '; },
      [&r](char32_t u, std::string_view) { r += u == '\t' ? '\t' : ' '; },
      [&r](unsigned char) { r += ' '; });
  return r;
}

size_t larghezza(std::string_view stampato) { return sotto(stampato).size(); }

// The line of `l`, a caret under its column and "~" under the rest of its
// range, then each fix on that line under it; empty when there is no line.
std::string cita(const intervallo_sorgente& l, const std::vector<correzione>& correzioni,
                 const sorgenti_citate& sorgenti) {
  const indice_righe* indice = sorgenti.di(l.file);
  if (indice == nullptr || l.riga < 1 || l.riga > indice->numero_righe()) return {};
  std::string_view riga = indice->linea(l.riga);
  const auto colonna_di = [&riga](int c) {
    // A place past the line's last byte is its line end.
    const size_t k = c > 0 ? static_cast<size_t>(c) - 1 : 0;
    return k > riga.size() ? riga.size() : k;
  };
  size_t colonna = colonna_di(l.colonna);
  size_t fine = l.colonna_fine > l.colonna ? colonna_di(l.colonna_fine) : colonna;
  std::string prima;
  std::string dopo;
  size_t da = 0;
  if (riga.size() > finestra_citazione) {
    da = colonna > finestra_citazione / 2 ? colonna - finestra_citazione / 2 : 0;
    // Never start inside a character.
    while (da < riga.size() && da < colonna && continuazione(riga[da])) ++da;
    std::string_view finestra = taglio_utf8(riga.substr(da), finestra_citazione);
    if (da > 0) prima = "...";
    if (da + finestra.size() < riga.size()) dopo = "...";
    riga = riga.substr(0, da + finestra.size());
    if (colonna > riga.size()) colonna = riga.size();
    if (fine > riga.size()) fine = riga.size();
  }
  const std::string davanti =
      prima + stampabile(riga.substr(da, colonna - da), tabulazione::tenuta);
  const std::string segnato = stampabile(riga.substr(colonna, fine - colonna), tabulazione::tenuta);
  std::string r = davanti + segnato + stampabile(riga.substr(fine), tabulazione::tenuta) + dopo +
                  "\n" + sotto(davanti) + "^";
  const size_t tilde = larghezza(segnato);
  if (tilde > 1) r += std::string(tilde - 1, '~');
  r += "\n";
  for (const correzione& c : correzioni) {
    if (c.luogo.file != l.file || c.luogo.riga != l.riga) continue;
    const size_t k = colonna_di(c.luogo.colonna);
    if (k < da) continue;
    r += sotto(prima + stampabile(riga.substr(da, k - da), tabulazione::tenuta)) +
         stampabile(c.testo_nuovo) + "\n";
  }
  return r;
}

messaggio_reso a_luogo(const intervallo_sorgente& l, const std::string& prefisso) {
  messaggio_reso m;
  if (!l.file.empty()) {
    m.file = stampabile(prefisso + l.file);
    m.riga = l.riga;
    m.colonna = l.colonna;
  }
  return m;
}

}  // namespace

std::string luogo_reso(const messaggio_reso& m) {
  if (m.file.empty()) return "compila_scenario";
  if (m.riga <= 0) return m.file;
  return m.file + ":" + std::to_string(m.riga) + ":" + std::to_string(m.colonna);
}

std::vector<messaggio_reso> messaggi_resi(const std::vector<diagnostico_livellato>& v,
                                          const sorgenti_citate& sorgenti,
                                          const std::string& prefisso) {
  std::vector<messaggio_reso> r;
  for (const diagnostico_livellato& x : v) {
    const diagnostico& d = x.d;
    messaggio_reso m = a_luogo(d.luogo, prefisso);
    m.livello = x.livello;
    m.testo = stampabile(testo_livellato(d, x.livello));
    m.citazione = cita(d.luogo, d.correzioni, sorgenti);
    r.push_back(std::move(m));
    for (const nota_diagnostico& n : d.note) {
      messaggio_reso mn = a_luogo(n.luogo, prefisso);
      mn.livello = gravita::nota;
      mn.testo = "nota: " + stampabile(n.testo);
      // At the diagnostic's own place the line is already on the screen.
      const bool stesso = n.luogo.file == d.luogo.file && n.luogo.riga == d.luogo.riga &&
                          n.luogo.colonna == d.luogo.colonna;
      if (!stesso) mn.citazione = cita(n.luogo, {}, sorgenti);
      r.push_back(std::move(mn));
    }
    // A fix on another line than the diagnostic's is said in words.
    for (const correzione& c : d.correzioni) {
      if (c.luogo.file == d.luogo.file && c.luogo.riga == d.luogo.riga) continue;
      messaggio_reso mc = a_luogo(c.luogo, prefisso);
      mc.livello = gravita::nota;
      mc.testo = "nota: scrivere " + citato(c.testo_nuovo);
      mc.citazione = cita(c.luogo, {c}, sorgenti);
      r.push_back(std::move(mc));
    }
  }
  return r;
}

std::string riga_non_mostrati(size_t n) {
  if (n == 0) return {};
  return "compila_scenario: " +
         std::string(n == 1 ? "altro diagnostico non mostrato"
                            : "altri " + std::to_string(n) + " diagnostici non mostrati") +
         " (--max-diagnostics=0 li mostra tutti)\n";
}

std::string testo_resi(const std::vector<messaggio_reso>& v, size_t non_mostrati) {
  std::string t;
  for (const messaggio_reso& x : v) t += luogo_reso(x) + ": " + x.testo + "\n" + x.citazione;
  return t + riga_non_mostrati(non_mostrati);
}

std::string testo_diagnostici(const motore_diagnostica& m, const sorgenti_citate& sorgenti,
                              const std::string& prefisso) {
  return testo_resi(messaggi_resi(m.tenuti(), sorgenti, prefisso), m.non_mostrati());
}

}  // namespace scenario
