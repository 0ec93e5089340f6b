// The set's replacement stopped at each of its links, renames and unlinks in
// turn, in this process (an exception from the observer ends the protocol
// where a kill would: nothing after it runs), then recovered as the next
// run recovers it: every member is all old or all new, and nothing of ours
// is left but the set.
#include "driver/sostituzione_insieme.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cartella_prova.h"
#include "driver/file_programma.h"
#include "driver/giornale.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;
using prova::leggi;
using prova::scrivi;

struct uccisione {};

// Throws just before the N-th change of a name.
class rottura_in_processo : public osservatore_temporanei {
 public:
  explicit rottura_in_processo(long n) : resto_(n) {}
  void prima_di(const char* operazione, const fs::path&) override {
    operazioni.push_back(operazione);
    if (--resto_ == 0) throw uccisione{};
  }
  std::vector<std::string> operazioni;

 private:
  long resto_;
};

const std::vector<std::string> nomi = {"a.dat", "b.dat", "c.dat"};

// a and b exist before; c is new with the set.
std::map<std::string, std::optional<std::string>> vecchi() {
  return {{"a.dat", "vecchio a"}, {"b.dat", "vecchio b"}, {"c.dat", std::nullopt}};
}
std::map<std::string, std::optional<std::string>> nuovi() {
  return {{"a.dat", "nuovo a"}, {"b.dat", "nuovo b"}, {"c.dat", "nuovo c"}};
}

std::map<std::string, std::optional<std::string>> stato_di(const fs::path& c) {
  std::map<std::string, std::optional<std::string>> m;
  for (const std::string& n : nomi)
    m[n] = fs::exists(c / n) ? std::optional<std::string>(leggi(c / n)) : std::nullopt;
  return m;
}

std::set<std::string> voci(const fs::path& c) {
  std::set<std::string> r;
  for (const auto& v : fs::directory_iterator(c)) r.insert(v.path().filename().string());
  return r;
}

void posa_vecchi(const fs::path& c) {
  fs::remove_all(c);
  fs::create_directories(c);
  for (const auto& [n, v] : vecchi())
    if (v) scrivi(c / n, *v);
}

// Returns false when the replacement ran to its end.
bool sostituisci_fino_a(const fs::path& c, long n) {
  rottura_in_processo r(n);
  disco_reale d(c, &r);
  std::vector<file_nuovo> file;
  for (const auto& voce : nuovi()) {
    const std::string testo = *voce.second;
    file.push_back({voce.first, [testo](const scrivi_pezzo& s) { return s(testo); }});
  }
  try {
    EXPECT_TRUE(d.sostituisci_insieme(file).ok);
  } catch (const uccisione&) {
    return true;
  }
  return false;
}

TEST(SostituzioneInsieme, UccisaAOgniPassoSiCompletaOSiRimetteIntera) {
  prova::cartella_prova cp;
  const fs::path c = cp / "insieme";
  bool visti_vecchi = false, visti_nuovi = false;
  long n = 1;
  for (;; ++n) {
    SCOPED_TRACE("stopped before name change " + std::to_string(n));
    ASSERT_LT(n, 100);
    posa_vecchi(c);
    if (!sostituisci_fino_a(c, n)) break;
    const bool giornale = fs::exists(c / nome_giornale);
    std::ostringstream err;
    togli_rimasugli(c, nomi, err);
    const auto dopo = stato_di(c);
    EXPECT_TRUE(dopo == vecchi() || dopo == nuovi());
    visti_vecchi = visti_vecchi || dopo == vecchi();
    visti_nuovi = visti_nuovi || dopo == nuovi();
    // One line when a journal was found, none otherwise.
    EXPECT_EQ(err.str().empty(), !giornale) << err.str();
    if (giornale) {
      EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << err.str();
      EXPECT_NE(err.str().find("completata la sostituzione di 3 file"), std::string::npos);
    }
    std::set<std::string> attese;
    for (const auto& [nome, v] : dopo)
      if (v) attese.insert(nome);
    EXPECT_EQ(voci(c), attese);
  }
  // Both sides of the journal were reached, and the end.
  EXPECT_TRUE(visti_vecchi);
  EXPECT_TRUE(visti_nuovi);
  EXPECT_EQ(stato_di(c), nuovi());
  EXPECT_EQ(voci(c), (std::set<std::string>{"a.dat", "b.dat", "c.dat"}));
}

// A set whose new bytes are no longer all there cannot go forward: it goes
// back, each keeper taking its target's name again.
TEST(SostituzioneInsieme, SenzaTuttiINuoviSiRimetteQuelloDiPrima) {
  prova::cartella_prova cp;
  const fs::path c = cp / "insieme";
  // Where the first member takes its new file, counted on a whole run.
  long primo_rename = 0;
  posa_vecchi(c);
  {
    rottura_in_processo conta(1000);
    disco_reale d(c, &conta);
    ASSERT_TRUE(d.sostituisci_insieme({{"a.dat", [](auto& s) { return s("nuovo a"); }},
                                       {"b.dat", [](auto& s) { return s("nuovo b"); }},
                                       {"c.dat", [](auto& s) { return s("nuovo c"); }}})
                    .ok);
    for (size_t i = 0; i < conta.operazioni.size(); ++i) {
      if (conta.operazioni[i] == "rename") {
        primo_rename = static_cast<long>(i) + 1;
        break;
      }
    }
  }
  ASSERT_GT(primo_rename, 0);
  // Stopped right after the first member took its new file.
  posa_vecchi(c);
  ASSERT_TRUE(sostituisci_fino_a(c, primo_rename + 1));
  EXPECT_EQ(leggi(c / "a.dat"), "nuovo a");
  for (const auto& v : fs::directory_iterator(c)) {
    if (temporaneo_di(v.path(), c / "b.dat") && v.path().extension() == ".nuovo")
      fs::remove(v.path());
  }
  std::ostringstream err;
  togli_rimasugli(c, nomi, err);
  EXPECT_NE(err.str().find("rimessi i file di prima"), std::string::npos) << err.str();
  EXPECT_EQ(stato_di(c), vecchi());
  EXPECT_EQ(voci(c), (std::set<std::string>{"a.dat", "b.dat"}));
}

// Where the system has no links, each earlier file moves to a reserved
// name: a kill between the two renames of a member leaves the target
// missing, its one copy in the keeper. Laid out by hand, as such a kill
// leaves it, and rolled forward.
TEST(SostituzioneInsieme, IlCustodeRiservatoNonSiPerdeMai) {
  prova::cartella_prova cp;
  const fs::path c = cp / "insieme";
  fs::create_directories(c);
  scrivi(c / "a.dat.11111111.vecchio", "vecchio a");  // moved aside already
  scrivi(c / "a.dat.22222222.nuovo", "nuovo a");
  scrivi(c / "b.dat", "vecchio b");  // not reached yet
  scrivi(c / "b.dat.33333333.vecchio", "");
  scrivi(c / "b.dat.44444444.nuovo", "nuovo b");
  scrivi(c / nome_giornale,
         componi_giornale(
             {{"a.dat", "a.dat.22222222.nuovo", "a.dat.11111111.vecchio", custodia::riservata},
              {"b.dat", "b.dat.44444444.nuovo", "b.dat.33333333.vecchio", custodia::riservata}}));
  std::ostringstream err;
  togli_rimasugli(c, {"a.dat", "b.dat"}, err);
  EXPECT_NE(err.str().find("completata"), std::string::npos) << err.str();
  EXPECT_EQ(leggi(c / "a.dat"), "nuovo a");
  EXPECT_EQ(leggi(c / "b.dat"), "nuovo b");
  EXPECT_EQ(voci(c), (std::set<std::string>{"a.dat", "b.dat"}));
}

// A journal cut short was never acted on; one that is garbage, or names
// files outside the folder, moves nothing.
TEST(SostituzioneInsieme, UnGiornaleIncompletoOEstraneoNonSpostaNulla) {
  prova::cartella_prova cp;
  const fs::path c = cp / "insieme";
  const fs::path fuori = cp / "fuori.dat";
  const std::string intero = componi_giornale(
      {{"a.dat", "a.dat.22222222.nuovo", "a.dat.11111111.vecchio", custodia::collegata}});
  for (const std::string& testo :
       {intero.substr(0, intero.size() / 2), std::string("\0\1garbage", 9),
        std::string(
            "compila_scenario giornale 1\n1:1\n5:a.dat\n12:../fuori.dat\n0:\n1:-\nfine\n")}) {
    fs::remove_all(c);
    fs::create_directories(c);
    scrivi(fuori, "resta");
    scrivi(c / "a.dat", "vecchio a");
    scrivi(c / nome_giornale, testo);
    std::ostringstream err;
    togli_rimasugli(c, {"a.dat"}, err);
    EXPECT_NE(err.str().find("scartato il giornale incompleto"), std::string::npos) << err.str();
    EXPECT_EQ(leggi(c / "a.dat"), "vecchio a");
    EXPECT_EQ(leggi(fuori), "resta");
    EXPECT_EQ(voci(c), (std::set<std::string>{"a.dat"}));
  }
}

}  // namespace
}  // namespace scenario
