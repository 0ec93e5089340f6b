// The documents are read by people on paper: a cell never spills into the
// next, and a name that does not fit loses letters in the way a railway
// clerk would shorten it (initials with a dot), not at the cell's edge.
#include "documents/impaginazione.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace scenario {

namespace {

bool lettera(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 128;
}

struct parola {
  size_t da = 0;
  size_t a = 0;
  bool abbreviata = false;
};

// What abbreviating a word to its initial saves: "Alto" -> "A." saves 2,
// "Romolo." -> "R." saves 5 (the dot is already there).
size_t risparmio(std::string_view t, const parola& p) {
  const size_t n = p.a - p.da;
  const bool punto_dopo = p.a < t.size() && t[p.a] == '.';
  const size_t nuova = punto_dopo ? 1 : 2;
  return n > nuova ? n - nuova : 0;
}

}  // namespace

std::string pulito(std::string_view testo) {
  std::string s(testo);
  for (char& c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) c = ' ';
  }
  return s;
}

std::string lettere_miste(std::string_view nome) {
  std::string s(nome);
  bool dopo_lettera = false;
  for (char& c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z' && dopo_lettera) c = static_cast<char>(u - 'A' + 'a');
    if (u >= 'a' && u <= 'z' && !dopo_lettera) c = static_cast<char>(u - 'a' + 'A');
    dopo_lettera = lettera(c);
  }
  return s;
}

std::string abbrevia(std::string_view nome, size_t massimo) {
  if (nome.size() <= massimo) return std::string(nome);
  std::vector<parola> parole;
  for (size_t i = 0; i < nome.size();) {
    if (!lettera(nome[i])) {
      ++i;
      continue;
    }
    parola p{i, i, false};
    while (p.a < nome.size() && lettera(nome[p.a])) ++p.a;
    parole.push_back(p);
    i = p.a;
  }
  // Linear whatever the length: the saving of each step is known beforehand.
  size_t lunghezza = nome.size();
  const auto prova = [&](parola& p) {
    if (lunghezza <= massimo) return;
    const size_t r = risparmio(nome, p);
    if (r == 0) return;
    p.abbreviata = true;
    lunghezza -= r;
  };
  // The first word is what names the place: it is never reduced to an initial.
  for (size_t k = parole.size(); k > 1; --k) prova(parole[k - 1]);

  std::string s;
  size_t da = 0;
  for (const parola& p : parole) {
    if (!p.abbreviata) continue;
    s.append(nome.substr(da, p.da - da));
    s += nome[p.da];
    if (!(p.a < nome.size() && nome[p.a] == '.')) s += '.';
    da = p.a;
  }
  s.append(nome.substr(da));
  if (s.size() <= massimo) return s;
  if (massimo == 0) return {};
  // Still too long: cut where a word may end, and say so with a dot.
  std::string corto = s.substr(0, massimo - 1);
  while (!corto.empty() && (corto.back() == ' ' || corto.back() == '.' || corto.back() == '-'))
    corto.pop_back();
  if (corto.empty()) return s.substr(0, massimo);
  return corto + '.';
}

std::string coppia_abbreviata(std::string_view a, std::string_view b, size_t massimo) {
  constexpr std::string_view trattino = " - ";
  if (massimo <= trattino.size()) return abbrevia(std::string(a) + std::string(trattino), massimo);
  const size_t nomi = massimo - trattino.size();
  if (a.size() + b.size() <= nomi) return std::string(a) + std::string(trattino) + std::string(b);
  const bool primo_piu_lungo = a.size() > b.size();
  const std::string_view lungo = primo_piu_lungo ? a : b;
  const std::string_view corto = primo_piu_lungo ? b : a;
  // The longer gives way first, but keeps at least half of the room.
  const size_t meta = nomi / 2;
  const size_t resto = corto.size() < nomi ? nomi - corto.size() : 0;
  const std::string l = abbrevia(lungo, std::max(resto, meta));
  const std::string c = abbrevia(corto, nomi - std::min(l.size(), nomi));
  return primo_piu_lungo ? l + std::string(trattino) + c : c + std::string(trattino) + l;
}

std::string in_cella(std::string_view testo, size_t sinistra, size_t larghezza) {
  if (testo.size() >= larghezza) return std::string(testo);
  const size_t da = std::min(sinistra, larghezza - testo.size());
  return std::string(da, ' ') + std::string(testo) +
         std::string(larghezza - da - testo.size(), ' ');
}

std::string a_destra(std::string_view testo, size_t destra, size_t larghezza) {
  if (testo.size() >= larghezza) return std::string(testo);
  const size_t dopo = std::min(destra, larghezza - testo.size());
  return std::string(larghezza - dopo - testo.size(), ' ') + std::string(testo) +
         std::string(dopo, ' ');
}

std::string al_centro(std::string_view testo, size_t larghezza) {
  if (testo.size() >= larghezza) return std::string(testo);
  return in_cella(testo, (larghezza - testo.size()) / 2, larghezza);
}

int64_t al_mezzo_minuto(int64_t secondi) {
  int64_t r = secondi % 30;
  if (r < 0) r += 30;
  return secondi - r;
}

std::string orario_testo(int64_t secondi) {
  constexpr int64_t giorno = 24 * 3600;
  int64_t t = secondi % giorno;
  if (t < 0) t += giorno;
  char b[16];
  std::snprintf(b, sizeof b, "%02d.%02d%s", static_cast<int>(t / 3600),
                static_cast<int>(t % 3600 / 60), t % 60 >= 30 ? "+" : "");
  return b;
}

namespace {

std::string km_con(int64_t metri, char separatore) {
  const bool negativo = metri < 0;
  const uint64_t m = negativo ? 0 - static_cast<uint64_t>(metri) : static_cast<uint64_t>(metri);
  const std::string resto = std::to_string(m % 1000);
  std::string r = negativo ? "-" : "";
  r += std::to_string(m / 1000);
  r += separatore;
  r.append(3 - resto.size(), '0');
  r += resto;
  return r;
}

}  // namespace

std::string km_decimali(int64_t metri) { return km_con(metri, '.'); }
std::string km_piu_metri(int64_t metri) { return km_con(metri, '+'); }

std::string bordo_tabella(const std::vector<size_t>& larghezze) {
  const size_t interno = std::accumulate(larghezze.begin(), larghezze.end(), size_t{0});
  return "  " + std::string(interno + larghezze.size() - 1, '_');
}

std::string riga_piena(const std::vector<size_t>& larghezze, char c) {
  std::vector<std::string> celle;
  for (size_t l : larghezze) celle.emplace_back(l, c);
  return riga_celle(celle);
}

std::string riga_celle(const std::vector<std::string>& celle) {
  std::string r = " |";
  for (const std::string& c : celle) r += c + "|";
  return r;
}

std::string componi_righe(const std::vector<std::string>& righe) {
  std::string t;
  for (const std::string& r : righe) t += r + "\r\n";
  return t;
}

}  // namespace scenario
