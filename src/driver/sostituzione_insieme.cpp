#include "driver/sostituzione_insieme.h"

#include <random>

#include "driver/file_sistema.h"
#include "driver/giornale.h"

namespace scenario {

namespace {

namespace fs = std::filesystem;
namespace sis = file_sistema;

esito_io fallito(const fs::path& p, std::error_code ec) {
  return esito_io::fallito(p.string(), ec.message());
}

// Every change of a name goes through these, so the observer sees it first.
std::error_code rinomina(osservatore_temporanei* o, const fs::path& da, const fs::path& a) {
  if (o != nullptr) o->prima_di("rename", da);
  return sis::rinomina(da, a);
}
std::error_code collega(osservatore_temporanei* o, const fs::path& da, const fs::path& a) {
  if (o != nullptr) o->prima_di("link", a);
  return sis::collega(da, a);
}
std::error_code rimuovi(osservatore_temporanei* o, const fs::path& p) {
  if (o != nullptr) o->prima_di("unlink", p);
  return sis::rimuovi(p);
}

// A target is a plain file, a link to one, or nothing (a dangling link is
// replaced, never followed). Anything else is refused before a name
// changes: a FIFO, a device or a directory is no output.
esito_io controlla_destinazione(const fs::path& destinazione) {
  std::error_code ec;
  const auto proprio = fs::symlink_status(destinazione, ec);
  if (ec && ec != std::errc::no_such_file_or_directory)
    return esito_io::fallito(destinazione.string(), ec.message());
  if (!fs::exists(proprio)) return esito_io::riuscito();
  const auto puntato = fs::status(destinazione, ec);
  if (fs::is_regular_file(puntato) || !fs::exists(puntato)) return esito_io::riuscito();
  return esito_io::fallito(destinazione.string(), "non e' un file regolare");
}

struct membro {
  fs::path temporaneo;
  fs::path destinazione;
  fs::path vecchio;  // the keeper; empty when there was no earlier file
  custodia modo = custodia::nessuna;
  bool spostato = false;  // a reserved keeper holds the earlier file now
  bool al_posto = false;  // the new file holds the name
};

// The keepers: the earlier file's, under a fresh name.
esito_io tieni_da_parte(membro& m, osservatore_temporanei* o) {
  for (int tentativo = 0; tentativo < 64; ++tentativo) {
    const fs::path v = nome_fresco(m.destinazione, ".vecchio");
    std::error_code ec = collega(o, m.destinazione, v);
    if (!ec) {
      m.vecchio = v;
      m.modo = custodia::collegata;
      return esito_io::riuscito();
    }
    if (ec == std::errc::file_exists) continue;
    // No links here: an empty file of ours reserves the name.
    sis::file_aperto riserva;
    ec = sis::crea_esclusivo(v, riserva);
    if (ec == std::errc::file_exists) continue;
    if (ec) return fallito(m.destinazione, ec);
    m.vecchio = v;
    m.modo = custodia::riservata;
    return esito_io::riuscito();
  }
  return fallito(m.destinazione, std::make_error_code(std::errc::file_exists));
}

// The journal, whole and on the device, before any rename.
esito_io scrivi_giornale(const fs::path& cartella, const std::vector<membro>& gruppo,
                         osservatore_temporanei* o) {
  std::vector<voce_giornale> voci;
  for (const membro& m : gruppo) {
    voci.push_back({m.destinazione.filename().string(), m.temporaneo.filename().string(),
                    m.vecchio.filename().string(), m.modo});
  }
  const fs::path p = cartella / nome_giornale;
  sis::file_aperto f;
  if (std::error_code ec = sis::crea_esclusivo(p, f)) return fallito(p, ec);
  if (o != nullptr) o->creato(p, f.fd());
  std::error_code ec = sis::scrivi_a(f, 0, componi_giornale(voci));
  if (!ec) ec = sis::sincronizza(f);
  if (const std::error_code c = f.chiudi(); !ec) ec = c;
  if (!ec) ec = sis::sincronizza_cartella(cartella);
  if (ec) {
    sis::rimuovi(p);
    return fallito(p, ec);
  }
  return esito_io::riuscito();
}

std::string elenco(const std::vector<std::string>& nomi) {
  std::string r;
  for (const std::string& n : nomi) r += (r.empty() ? "" : ", ") + n;
  return r.empty() ? "nessuno" : r;
}

// Back as it was after a failure during the renames: each new file out, each earlier
// one in again. Returns the files that could not be put back.
void rimetti(std::vector<membro>& gruppo, osservatore_temporanei* o,
             std::vector<std::string>& nuovi, std::vector<std::string>& tenuti) {
  for (membro& m : gruppo) {
    if (!m.al_posto) rimuovi(o, m.temporaneo);
    if (m.vecchio.empty()) {
      if (m.al_posto && rimuovi(o, m.destinazione)) nuovi.push_back(m.destinazione.string());
      continue;
    }
    // A keeper whose target never changed: the target is the earlier file.
    const bool intatto = m.modo == custodia::collegata ? !m.al_posto : !m.spostato;
    if (intatto) {
      rimuovi(o, m.vecchio);
      continue;
    }
    if (!rinomina(o, m.vecchio, m.destinazione)) continue;
    if (m.al_posto) nuovi.push_back(m.destinazione.string());
    tenuti.push_back(m.vecchio.string());
  }
}

}  // namespace

fs::path nome_fresco(const fs::path& destinazione, const char* coda) {
  static constexpr char cifre[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::random_device caso;
  std::string parte(8, '0');
  for (char& c : parte) c = cifre[caso() % 36];
  fs::path p = destinazione;
  p += "." + parte + coda;
  return p;
}

bool temporaneo_di(const fs::path& file, const fs::path& destinazione) {
  const std::string f = file.string();
  const std::string d = destinazione.string() + ".";
  if (f.size() < d.size() || f.compare(0, d.size(), d) != 0) return false;
  const std::string resto = f.substr(d.size());
  return (resto.size() == 8 + 6 && resto.compare(8, 6, ".nuovo") == 0) ||
         (resto.size() == 8 + 8 && resto.compare(8, 8, ".vecchio") == 0);
}

esito_io sostituisci_insieme_in(const fs::path& cartella, const std::vector<membro_insieme>& membri,
                                osservatore_temporanei* o) {
  std::vector<membro> gruppo;
  for (const membro_insieme& m : membri)
    gruppo.push_back({m.temporaneo, cartella / m.nome, {}, custodia::nessuna, false, false});
  const auto abbandona = [&](esito_io e) {
    for (const membro& m : gruppo) {
      rimuovi(o, m.temporaneo);
      if (!m.vecchio.empty()) rimuovi(o, m.vecchio);
    }
    return e;
  };
  for (const membro& m : gruppo) {
    if (esito_io e = controlla_destinazione(m.destinazione); !e.ok) return abbandona(e);
  }
  if (gruppo.empty()) return esito_io::riuscito();
  if (gruppo.size() == 1) {
    // One rename replaces one file whole: nothing to journal.
    membro& m = gruppo[0];
    if (o != nullptr) o->prima_di_sostituire(m.destinazione);
    const sis::segnali_trattenuti trattenuti;
    if (std::error_code ec = rinomina(o, m.temporaneo, m.destinazione)) {
      esito_io e = fallito(m.destinazione, ec);
      e.nota = "il nuovo contenuto era in " + m.temporaneo.string();
      return abbandona(e);
    }
    return esito_io::riuscito();
  }
  for (membro& m : gruppo) {
    if (sis::voce_di(m.destinazione) == sis::voce::assente) continue;
    if (esito_io e = tieni_da_parte(m, o); !e.ok) return abbandona(e);
  }
  if (esito_io e = scrivi_giornale(cartella, gruppo, o); !e.ok) return abbandona(e);

  esito_io guasto;
  {
    // A stop request now ends the run only once the set is whole.
    const sis::segnali_trattenuti trattenuti;
    for (membro& m : gruppo) {
      if (o != nullptr) o->prima_di_sostituire(m.destinazione);
      if (m.modo == custodia::riservata) {
        if (std::error_code ec = rinomina(o, m.destinazione, m.vecchio)) {
          guasto = fallito(m.destinazione, ec);
          break;
        }
        m.spostato = true;
      }
      if (std::error_code ec = rinomina(o, m.temporaneo, m.destinazione)) {
        guasto = fallito(m.destinazione, ec);
        guasto.nota = "il nuovo contenuto era in " + m.temporaneo.string();
        break;
      }
      m.al_posto = true;
    }
    if (guasto.ok) {
      rimuovi(o, cartella / nome_giornale);
      for (const membro& m : gruppo)
        if (!m.vecchio.empty()) rimuovi(o, m.vecchio);
      return guasto;
    }
    std::vector<std::string> nuovi, tenuti;
    rimetti(gruppo, o, nuovi, tenuti);
    // Put back or not, nothing is left for a later run to redo.
    rimuovi(o, cartella / nome_giornale);
    if (nuovi.empty() && tenuti.empty()) return guasto;
    guasto.motivo += "; l'insieme non si e' potuto rimettere com'era: sono nuovi " + elenco(nuovi) +
                     ", i precedenti sono tenuti in " + elenco(tenuti) +
                     ", ogni altro file e' quello di prima";
    return guasto;
  }
}

std::string riprendi_insieme(const fs::path& cartella, osservatore_temporanei* o) {
  const fs::path p = cartella / nome_giornale;
  if (sis::voce_di(p) == sis::voce::assente) return {};
  const std::string dove = "compila_scenario: " + cartella.string() + ": ";
  std::string testo;
  {
    sis::file_aperto f;
    const sis::apertura a = sis::apri_lettura(p, false, f);
    if (!a.errore && a.regolare && a.dimensione <= (1u << 20)) {
      testo.resize(static_cast<size_t>(a.dimensione));
      if (sis::leggi_a(f, 0, testo)) testo.clear();
    }
  }
  const std::optional<std::vector<voce_giornale>> voci = leggi_giornale(testo);
  if (!voci) {
    // Cut before it was whole: no name of the set had changed yet.
    if (sis::voce_di(p) == sis::voce::file) rimuovi(o, p);
    return dove +
           "scartato il giornale incompleto di una sostituzione interrotta da un'esecuzione "
           "precedente prima di cominciare";
  }
  struct stato_membro {
    fs::path destinazione, nuovo, vecchio;
    custodia modo;
    bool c_nuovo, c_destinazione, c_vecchio;
  };
  std::vector<stato_membro> membri;
  bool avanti = true;
  for (const voce_giornale& v : *voci) {
    stato_membro m{cartella / v.destinazione,
                   cartella / v.nuovo,
                   v.vecchio.empty() ? fs::path() : cartella / v.vecchio,
                   v.modo,
                   false,
                   false,
                   false};
    m.c_nuovo = sis::voce_di(m.nuovo) == sis::voce::file;
    m.c_destinazione = sis::voce_di(m.destinazione) != sis::voce::assente;
    m.c_vecchio = !m.vecchio.empty() && sis::voce_di(m.vecchio) == sis::voce::file;
    // The new bytes are the temporary, or already the target (unless the
    // target is still its earlier file's second link).
    const bool destinazione_vecchia =
        m.modo == custodia::collegata && m.c_vecchio && sis::stesso_file(m.destinazione, m.vecchio);
    if (!m.c_nuovo && (!m.c_destinazione || destinazione_vecchia)) avanti = false;
    membri.push_back(std::move(m));
  }
  const sis::segnali_trattenuti trattenuti;
  if (avanti) {
    for (const stato_membro& m : membri) {
      if (!m.c_nuovo) continue;
      if (m.modo == custodia::riservata && m.c_destinazione && m.c_vecchio)
        rinomina(o, m.destinazione, m.vecchio);
      rinomina(o, m.nuovo, m.destinazione);
    }
    rimuovi(o, p);
    for (const stato_membro& m : membri) {
      if (m.c_vecchio && sis::voce_di(m.destinazione) != sis::voce::assente) rimuovi(o, m.vecchio);
    }
    return dove + "completata la sostituzione di " + std::to_string(membri.size()) +
           " file interrotta da un'esecuzione precedente";
  }
  for (const stato_membro& m : membri) {
    if (m.c_vecchio) {
      const bool intatto =
          m.modo == custodia::collegata
              ? sis::stesso_file(m.destinazione, m.vecchio)
              : m.c_destinazione && m.c_nuovo;  // a reservation the target never took
      if (intatto)
        rimuovi(o, m.vecchio);
      else
        rinomina(o, m.vecchio, m.destinazione);
    } else if (m.modo == custodia::nessuna && !m.c_nuovo && m.c_destinazione) {
      rimuovi(o, m.destinazione);
    }
    if (m.c_nuovo) rimuovi(o, m.nuovo);
  }
  rimuovi(o, p);
  return dove +
         "rimessi i file di prima di una sostituzione interrotta da un'esecuzione precedente";
}

}  // namespace scenario
