/*
 * Parses the tools' command line against one fixed table of options and builds a richiesta for the
 * named command. leggi splits the words into options met and operands. interpreta_opzioni lets a
 * general option win, takes the command from the first operand and checks the operand count. It
 * then applies each option only if that command lists it, running the option's check first. The
 * same table drives testo_aiuto, which lays out commands, options and exit statuses in aligned
 * columns.
 */
#include "driver/opzioni.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <ostream>
#include <string_view>

#include "driver/stato_uscita.h"

#ifndef SCENARIO_VERSIONE
// Used only when the build defines no version.
#define SCENARIO_VERSIONE "0.0.0"
#endif

namespace scenario {

namespace {

// One option: its names, the name of its argument in the help (empty for a
// switch), its help, and where it goes in the request: a switch sets a flag,
// an option with an argument fills a text, checked by `verifica` (an empty
// answer: accepted). Options that name no command (--help, --version) hold
// for all and win over everything else on the line.
struct descrizione_opzione {
  std::string_view lunga;
  char corta;  // '\0': none
  std::string_view argomento;
  std::string_view aiuto;
  // A pointer to a bool member of richiesta; applica sets that member to true.
  bool richiesta::*interruttore = nullptr;
  // A pointer to an optional text of richiesta; applica stores the argument there, so a repeated
  // option keeps its last value.
  std::optional<std::string> richiesta::*valore = nullptr;
  // Called with the option's spelling and argument; it returns the whole error message, or empty
  // to accept.
  std::string (*verifica)(const std::string& scritta, const std::string& argomento) = nullptr;
  bool generale = false;
  // A lint level: the argument (or `all` for a switch) goes to `livelli`.
  std::optional<azione_livello> livello = std::nullopt;
  std::vector<std::string> richiesta::*elenco = nullptr;  // repeated: each one kept
  // With a command named here, `verifica` is skipped for every other command, which takes the
  // argument unchecked.
  std::string_view verificata_per = {};  // the only command `verifica` holds for; empty: all
  // The argument may be left out (--name alone); then only "--name=VALUE" gives one.
  bool facoltativo = false;
};

// Only emptiness is refused, as in "--line=".
std::string non_vuoto(const std::string& scritta, const std::string& argomento) {
  return argomento.empty() ? "l'opzione " + scritta + " richiede un argomento non vuoto" : "";
}

std::string tipo_ammesso(const std::string& scritta, const std::string& argomento) {
  if (argomento == "plan" || argomento == "table" || argomento == "grid") return {};
  return "valore non valido per " + scritta + ": '" + argomento + "' (ammessi: plan, table, grid)";
}

std::string chilometri(const std::string& scritta, const std::string& argomento) {
  // Accepted exactly when metri_da_km parses it, so "30,5" passes as well as "30.5".
  if (metri_da_km(argomento)) return {};
  return "valore non valido per " + scritta + ": '" + argomento + "' (chilometri, come 30 o 30.5)";
}

std::string formato_ammesso(const std::string& scritta, const std::string& argomento) {
  if (argomento == "text" || argomento == "json" || argomento == "sarif") return {};
  return "valore non valido per " + scritta + ": '" + argomento + "' (ammessi: text, json, sarif)";
}

// from_chars for size_t refuses signs, spaces and overflow; "0" passes and means no limit.
std::string numero_ammesso(const std::string& scritta, const std::string& argomento) {
  size_t n = 0;
  const auto [fine, ec] = std::from_chars(argomento.data(), argomento.data() + argomento.size(), n);
  if (!argomento.empty() && ec == std::errc{} && fine == argomento.data() + argomento.size())
    return {};
  return "valore non valido per " + scritta + ": '" + argomento +
         "' (un numero intero, 0 per nessun limite)";
}

// An empty argument passes (bare --serve or "--serve="); "8080" passes, "65536" and "-1" do not.
std::string porta_ammessa(const std::string& scritta, const std::string& argomento) {
  unsigned n = 0;
  const auto [fine, ec] = std::from_chars(argomento.data(), argomento.data() + argomento.size(), n);
  if (argomento.empty() ||
      (ec == std::errc{} && fine == argomento.data() + argomento.size() && n <= 65535))
    return {};
  return "valore non valido per " + scritta + ": '" + argomento +
         "' (una porta da 0 a 65535; 0 o nessuna: la sceglie il sistema)";
}

std::string id_ammesso(const std::string& scritta, const std::string& argomento) {
  if (std::string e = verifica_id(argomento); !e.empty()) return scritta + ": " + e;
  return {};
}

std::string ora_minuti(const std::string& scritta, const std::string& argomento) {
  // Exactly five characters with digits around the colon, so stoi cannot throw: "23:59" passes,
  // "24:00" and "8:15" do not.
  const bool forma = argomento.size() == 5 && argomento[2] == ':' &&
                     std::all_of(argomento.begin(), argomento.end(),
                                 [](char c) { return c == ':' || (c >= '0' && c <= '9'); });
  if (forma && std::stoi(argomento.substr(0, 2)) < 24 && std::stoi(argomento.substr(3)) < 60)
    return {};
  return "valore non valido per " + scritta + ": '" + argomento + "' (un'ora come 08:15)";
}

// Table order is help order. per_corta returns the first entry with a letter, so a letter used
// twice would reach only the first.
const std::array<descrizione_opzione, 27> opzioni{{
    {"dir", 'C', "CARTELLA",
     "cartella dei file letti (import: dei\nsorgenti scritti; predefinita: la\ncartella corrente)",
     nullptr, &richiesta::cartella, non_vuoto},
    {"output-dir", 'o', "CARTELLA",
     "cartella dei file scritti, creata\nse manca (predefinita: quella dei file letti)", nullptr,
     &richiesta::cartella_uscita, non_vuoto},
    {"force", 'f', "", "sostituisce i sorgenti gia' presenti", &richiesta::forza},
    {"json", '\0', "", "scrive JSON invece del testo", &richiesta::json},
    {"kind", '\0', "TIPO", "il tipo del file, plan, table o grid,\ninvece di dedurlo dal nome",
     nullptr, &richiesta::tipo, tipo_ammesso},
    {"all", 'a', "", "anche le righe vuote e le celle libere", &richiesta::tutto},
    {"warnings-as-errors", '\0', "", "un avviso e' un errore: come -D all",
     &richiesta::avvisi_errori, nullptr, nullptr, false, azione_livello::nega},
    {"no-warnings", 'w', "", "non mostra gli avvisi: come -A all", &richiesta::senza_avvisi,
     nullptr, nullptr, false, azione_livello::permetti},
    {"warn", 'W', "ID", "l'id (o all) e' un avviso", nullptr, nullptr, id_ammesso, false,
     azione_livello::avvisa},
    {"allow", 'A', "ID", "l'id (o all) e' taciuto", nullptr, nullptr, id_ammesso, false,
     azione_livello::permetti},
    {"deny", 'D', "ID", "l'id (o all) e' un errore:\nstato 3, nessun file scritto", nullptr,
     nullptr, id_ammesso, false, azione_livello::nega},
    {"diagnostics-format", '\0', "FORMATO",
     "text (predefinito), json o\nsarif sull'uscita standard", nullptr, &richiesta::formato,
     formato_ammesso},
    {"max-diagnostics", '\0', "N", "al piu' N diagnostici\n(predefinito 100; 0: tutti)", nullptr,
     &richiesta::massimo, numero_ammesso},
    {"watch", '\0', "",
     "compila, poi di nuovo a ogni salvataggio\ndi un sorgente (Ctrl-C per finire)",
     &richiesta::sorveglia},
    {"view", '\0', "", "scrive anche LINEA_TRENO_vista.html, con\ni messaggi della compilazione",
     &richiesta::vista},
    {"draw", '\0', "", "scrive anche i due disegni di draw", &richiesta::disegni},
    {"poll", '\0', "",
     "con --watch: rilegge i sorgenti ogni mezzo\nsecondo invece di attendere gli avvisi\ndel "
     "sistema",
     &richiesta::a_intervalli},
    {"serve",
     '\0',
     "PORTA",
     "con --watch: serve anche la pagina (come\n--view) su http://127.0.0.1:PORTA, che "
     "si\nricarica "
     "da se' a ogni compilazione\n(PORTA 0 o nessuna: la sceglie il sistema)",
     nullptr,
     &richiesta::servi,
     porta_ammessa,
     false,
     std::nullopt,
     nullptr,
     {},
     true},
    {"from", '\0', "KM|NOME",
     "solo da questo chilometro in poi (inspect);\nla stazione di partenza (import)", nullptr,
     &richiesta::da_km, chilometri, false, std::nullopt, nullptr, "inspect"},
    {"to", '\0', "KM|NOME",
     "solo fino a questo chilometro (inspect);\nla stazione di arrivo (import)", nullptr,
     &richiesta::a_km, chilometri, false, std::nullopt, nullptr, "inspect"},
    {"via", '\0', "NOME", "una stazione per cui passare (ripetibile)", nullptr, nullptr, non_vuoto,
     false, std::nullopt, &richiesta::via},
    {"line", '\0', "LINEA", "il nome della linea (predefinito: dalle\ndue stazioni)", nullptr,
     &richiesta::linea, non_vuoto},
    {"train", '\0', "TRENO", "il nome del treno (predefinito: R1)", nullptr, &richiesta::treno,
     non_vuoto},
    {"start", '\0', "HH:MM", "l'ora di partenza (predefinita: 08:00)", nullptr,
     &richiesta::partenza, ora_minuti},
    {"elevation", '\0', "FILE", "un file di quota SRTM .hgt (ripetibile)", nullptr, nullptr,
     non_vuoto, false, std::nullopt, &richiesta::quote},
    {"help", 'h', "", "mostra questo aiuto ed esce", &richiesta::aiuto, nullptr, nullptr, true},
    {"version", '\0', "", "mostra la versione ed esce", &richiesta::versione, nullptr, nullptr,
     true},
}};

bool con_argomento(const descrizione_opzione& o) { return !o.argomento.empty(); }

// An option as met on the line, with its spelling for the messages.
struct incontrata {
  const descrizione_opzione* quale;
  std::string scritta;
  std::string argomento;
};

struct lettura {
  std::vector<incontrata> incontrate;
  std::vector<std::string> operandi;
  std::string errore;
};

// An exact name wins first, so "--warn" is warn and not warnings-as-errors. Otherwise a unique
// prefix is accepted: "--ver" is version, while "--w" fits three options and is ambiguous, as is
// "--=x", whose empty name fits every option.
const descrizione_opzione* per_lunga(std::string_view nome, std::string& errore) {
  const descrizione_opzione* trovata = nullptr;
  int quante = 0;
  for (const auto& o : opzioni) {
    if (o.lunga == nome) return &o;
    if (o.lunga.substr(0, nome.size()) == nome) {
      trovata = &o;
      ++quante;
    }
  }
  if (quante == 1) return trovata;
  errore = std::string(quante == 0 ? "opzione sconosciuta: --" : "opzione ambigua: --") +
           std::string(nome);
  return nullptr;
}

const descrizione_opzione* per_corta(char c) {
  for (const auto& o : opzioni) {
    if (o.corta == c) return &o;
  }
  return nullptr;
}

// "--name", "--name=value" or "--name value"; false on a fault.
bool leggi_lunga(const std::vector<std::string>& a, size_t& i, lettura& l) {
  // Drops the leading "--".
  const std::string_view testo = std::string_view(a[i]).substr(2);
  const size_t uguale = testo.find('=');
  const std::string_view nome = testo.substr(0, uguale);
  const descrizione_opzione* o = per_lunga(nome, l.errore);
  if (o == nullptr) return false;
  const std::string scritta = "--" + std::string(o->lunga);
  // An optional argument never takes the next word: "--serve 8080" leaves 8080 as an operand.
  if (o->facoltativo && uguale == std::string_view::npos) {
    l.incontrate.push_back({o, scritta, {}});
    return true;
  }
  if (!con_argomento(*o)) {
    if (uguale != std::string_view::npos) {
      l.errore = "l'opzione " + scritta + " non accetta argomenti";
      return false;
    }
    l.incontrate.push_back({o, scritta, {}});
    return true;
  }
  if (uguale != std::string_view::npos) {
    // "--name=" gives an empty argument, which the option's check may refuse later.
    l.incontrate.push_back({o, scritta, std::string(testo.substr(uguale + 1))});
    return true;
  }
  if (i + 1 >= a.size()) {
    l.errore = "l'opzione " + scritta + " richiede un argomento";
    return false;
  }
  // The next word is taken even when it starts with '-'.
  l.incontrate.push_back({o, scritta, a[++i]});
  return true;
}

// A cluster of short options; one that takes an argument takes the rest of
// the word, or the next word.
bool leggi_corte(const std::vector<std::string>& a, size_t& i, lettura& l) {
  // "-af" is two switches; "-Cdir" and "-C dir" both give dir to -C; in "-fo out", f is a switch
  // and o takes out.
  const std::string parola = a[i];
  for (size_t k = 1; k < parola.size(); ++k) {
    const descrizione_opzione* o = per_corta(parola[k]);
    if (o == nullptr) {
      l.errore = "opzione sconosciuta: -" + std::string(1, parola[k]);
      return false;
    }
    std::string scritta = "-";
    scritta += parola[k];
    if (!con_argomento(*o)) {
      l.incontrate.push_back({o, scritta, {}});
      continue;
    }
    if (k + 1 < parola.size()) {
      l.incontrate.push_back({o, scritta, parola.substr(k + 1)});
    } else if (i + 1 < a.size()) {
      l.incontrate.push_back({o, scritta, a[++i]});
    } else {
      l.errore = "l'opzione " + scritta + " richiede un argomento";
      return false;
    }
    // An option with an argument ends its cluster, since it has taken the rest of the word.
    return true;
  }
  return true;
}

lettura leggi(const std::vector<std::string>& a) {
  lettura l;
  bool solo_operandi = false;
  for (size_t i = 0; i < a.size(); ++i) {
    const std::string& p = a[i];
    // A lone "-" or any word not starting with '-' is an operand, so operands and options may be
    // mixed in any order.
    if (solo_operandi || p.size() < 2 || p[0] != '-') {
      l.operandi.push_back(p);
    } else if (p == "--") {
      solo_operandi = true;
    } else if (p[1] == '-' ? !leggi_lunga(a, i, l) : !leggi_corte(a, i, l)) {
      return l;
    }
  }
  return l;
}

const descrizione_comando* per_parola(std::span<const descrizione_comando> comandi,
                                      std::string_view parola) {
  for (const auto& c : comandi) {
    if (c.parola == parola) return &c;
  }
  return nullptr;
}

// A command admits an option by listing its long name.
bool ammessa(const descrizione_comando& c, const descrizione_opzione& o) {
  return std::find(c.opzioni.begin(), c.opzioni.end(), o.lunga) != c.opzioni.end();
}

esito_opzioni errore(std::string testo) { return {std::nullopt, std::move(testo)}; }

// "a, b o c".
std::string elenco(std::span<const descrizione_comando> comandi) {
  std::string r;
  for (size_t i = 0; i < comandi.size(); ++i) {
    // Three commands give "a, b o c"; one gives just "a".
    if (i > 0) r += i + 1 == comandi.size() ? " o " : ", ";
    r += comandi[i].parola;
  }
  return r;
}

std::string unisci(const std::vector<std::string_view>& parole, std::string_view tra) {
  std::string r;
  for (size_t i = 0; i < parole.size(); ++i) {
    if (i > 0) r += tra;
    r += parole[i];
  }
  return r;
}

// Puts one option of the command into the request; a fault is its message.
std::string applica(richiesta& r, const incontrata& o) {
  const descrizione_opzione& d = *o.quale;
  // With verificata_per set, another command skips the check: --from with import is a station
  // name, not kilometres.
  const bool verificata = d.verificata_per.empty() || d.verificata_per == r.comando->parola;
  if (d.verifica != nullptr && verificata) {
    if (std::string e = d.verifica(o.scritta, o.argomento); !e.empty()) return e;
  }
  // One option may fill several targets: --warnings-as-errors sets its flag and also adds a nega
  // level for all.
  if (d.interruttore != nullptr) r.*d.interruttore = true;
  if (d.valore != nullptr) r.*d.valore = o.argomento;
  // A switch carries no argument, so its level applies to tutti_gli_id.
  if (d.livello)
    r.livelli.push_back(
        {*d.livello, o.argomento.empty() ? std::string(tutti_gli_id) : o.argomento});
  if (d.elenco != nullptr) (r.*d.elenco).push_back(o.argomento);
  return {};
}

// `testo` in a column from `colonna` on, after `testa` on the first line; a
// "\n" in `testo` starts a further line in the same column.
std::string in_colonna(const std::string& testa, std::string_view testo, size_t colonna) {
  std::string r = testa;
  // At least one space, even when the head is already past the column.
  r += std::string(testa.size() < colonna ? colonna - testa.size() : 1, ' ');
  for (const char c : testo) {
    r += c;
    // Each continuation line is indented to the same column.
    if (c == '\n') r += std::string(colonna, ' ');
  }
  return r + "\n";
}

std::string nome_opzione(const descrizione_opzione& o) {
  // "  -C, --" and "      --" are both eight characters, so long names line up whether or not a
  // short letter exists.
  std::string r = o.corta != '\0' ? std::string("  -") + o.corta + ", --" : "      --";
  r += o.lunga;
  // This gives "  -C, --dir=CARTELLA", or "      --serve[=PORTA]" for an optional argument.
  if (con_argomento(o)) r.append(o.facoltativo ? "[=" : "=").append(o.argomento);
  if (o.facoltativo) r += "]";
  return r;
}

// The commands that accept the option, for its help line.
std::string per_chi(std::span<const descrizione_comando> comandi, const descrizione_opzione& o) {
  std::vector<std::string_view> chi;
  for (const auto& c : comandi) {
    if (ammessa(c, o)) chi.push_back(c.parola);
  }
  // Empty when no command admits the option; otherwise a prefix such as "inspect, import: ".
  return chi.empty() ? std::string() : unisci(chi, ", ") + ": ";
}

}  // namespace

esito_opzioni interpreta_opzioni(const std::vector<std::string>& argomenti,
                                 std::span<const descrizione_comando> comandi) {
  const lettura l = leggi(argomenti);
  // --help and --version win over everything else on the line, as with
  // every GNU program, once the line before them could be read.
  for (const incontrata& o : l.incontrate) {
    // The first general option met wins, with no command set and any reading fault ignored.
    if (o.quale->generale) {
      richiesta r;
      // Both general entries of the table are switches, so interruttore is set.
      r.*o.quale->interruttore = true;
      return {r, {}};
    }
  }
  if (!l.errore.empty()) return errore(l.errore);
  if (l.operandi.empty()) return errore("comando mancante (" + elenco(comandi) + ")");
  // The command is the first operand, wherever it stands among the options.
  const descrizione_comando* c = per_parola(comandi, l.operandi.front());
  if (c == nullptr) return errore("comando sconosciuto: " + l.operandi.front());

  richiesta r;
  r.comando = c;
  r.operandi.assign(l.operandi.begin() + 1, l.operandi.end());
  const std::string parola(c->parola);
  // The count must match exactly; a missing or extra operand is refused with the expected names.
  if (r.operandi.size() != c->operandi.size()) {
    return errore(parola + " vuole " + unisci(c->operandi, " ") + " (" +
                  std::to_string(r.operandi.size()) +
                  (r.operandi.size() == 1 ? " argomento dato)" : " argomenti dati)"));
  }
  // Options are applied in line order, so a later one overwrites an earlier value or level entry.
  for (const incontrata& o : l.incontrate) {
    if (!ammessa(*c, *o.quale)) return errore("l'opzione " + o.scritta + " non vale per " + parola);
    if (std::string e = applica(r, o); !e.empty()) return errore(e);
  }
  return {r, {}};
}

std::optional<double> metri_da_km(std::string_view testo) {
  // A comma counts as the decimal point, so "30,5" gives 30500. from_chars refuses a leading '+'
  // or spaces; "inf" and "nan" parse but isfinite refuses them, while "-2" gives -2000.
  std::string t(testo);
  std::replace(t.begin(), t.end(), ',', '.');
  double km = 0;
  const auto [fine, ec] = std::from_chars(t.data(), t.data() + t.size(), km);
  if (t.empty() || ec != std::errc{} || fine != t.data() + t.size() || !std::isfinite(km))
    return std::nullopt;
  return km * 1000;
}

// String-literal concatenation fixes the version at build time.
std::string testo_versione() { return "compila_scenario " SCENARIO_VERSIONE "\n"; }

std::string suggerimento_aiuto() {
  return "Provare 'compila_scenario --help' per maggiori informazioni.\n";
}

std::string testo_aiuto(std::span<const descrizione_comando> comandi) {
  std::string r =
      "Uso: compila_scenario\n"
      "  o:  compila_scenario COMANDO ARGOMENTI... [OPZIONI]\n"
      "Senza argomenti compila lo scenario predefinito (linea Brossalenta_Morla, treno\n"
      "iR31457) nella cartella del programma e vi scrive tutti i suoi file.\n"
      "\n"
      "Comandi per gli autori di scenari:\n";
  std::vector<std::string> teste;
  size_t colonna = 0;
  for (const auto& c : comandi) {
    // The column is the longest head plus two; the option and status sections below use their own
    // columns.
    teste.push_back("  " + std::string(c.parola) + " " + unisci(c.operandi, " "));
    colonna = std::max(colonna, teste.back().size() + 2);
  }
  for (size_t i = 0; i < comandi.size(); ++i) r += in_colonna(teste[i], comandi[i].aiuto, colonna);
  r += "\nOpzioni:\n";
  colonna = 0;
  for (const auto& o : opzioni) colonna = std::max(colonna, nome_opzione(o).size() + 2);
  for (const auto& o : opzioni) {
    const std::string chi = per_chi(comandi, o);
    // A help of several lines keeps its own breaks after the commands' names.
    r += in_colonna(nome_opzione(o), chi + std::string(o.aiuto), colonna);
  }
  r += "\nStato di uscita:\n";
  for (const significato_uscita& u : significati_uscita) {
    std::string numero = std::to_string(u.stato);
    // Statuses are right-aligned in four characters with text at column 6: status 2 gives "   2  "
    // and then its text.
    r += in_colonna(std::string(4 - numero.size(), ' ') + numero, u.testo, 6);
  }
  r += "\nIl significato di ogni numero di errore e' nella tabella \"Error numbers\" di\n"
       "README.md; i formati dei sorgenti sono descritti in docs/sorgenti.md.\n";
  return r;
}

}  // namespace scenario
