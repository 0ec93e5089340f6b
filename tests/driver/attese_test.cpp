// What a run does while it waits. The folder's lock held by this test, as
// another run holds it: the waiting run names the holder, a source swapped
// for a FIFO meanwhile is refused at its open (status 2, in bounded time,
// never a hang), and a stop request ends the run within a second, whether
// it waits for the lock or compiles.
#if !defined(_WIN32)

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "driver/blocco_cartella.h"
#include "sources/nomi_file.h"
#include "sources/sorgenti_testo_prova.h"
#include "strumenti/processo_prova.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using prova::leggi;
using prova::scrivi;

// The folder's lock, taken as a run takes it and let go as a run lets go.
class blocco_tenuto {
 public:
  explicit blocco_tenuto(const fs::path& cartella) : file_(cartella / nome_blocco) {
    fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    EXPECT_GE(fd_, 0);
    EXPECT_EQ(::flock(fd_, LOCK_EX), 0);
    const std::string numero = std::to_string(::getpid()) + "\n";
    EXPECT_EQ(::pwrite(fd_, numero.data(), numero.size(), 0), static_cast<ssize_t>(numero.size()));
  }
  ~blocco_tenuto() { lascia(); }
  void lascia() {
    if (fd_ < 0) return;
    ::unlink(file_.c_str());
    ::close(fd_);
    fd_ = -1;
  }

 private:
  fs::path file_;
  int fd_ = -1;
};

bool attendi_testo(const prova::processo_avviato& p, const std::string& testo) {
  const auto fine = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < fine) {
    if (p.errori_finora().find(testo) != std::string::npos) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

struct cartella_sorgenti {
  prova::cartella_prova c;
  fs::path s = c / "s";
  nomi_file n{"L", "T"};
  explicit cartella_sorgenti(const std::string& linea = prova::linea({})) {
    fs::create_directories(s);
    scrivi(s / n.sorgente_linea(), linea);
    scrivi(s / n.sorgente_treno(), prova::treno({"velocita, 0, 80"}));
  }
  prova::avvio avvio(std::vector<std::string> opzioni = {}) const {
    std::vector<std::string> a = {"compile", "L", "T", "-C", s.string()};
    a.insert(a.end(), opzioni.begin(), opzioni.end());
    return {.programma = SCENARIO_PROGRAMMA, .argomenti = a, .errori = c / "stderr.txt"};
  }
  // The line source swapped for a FIFO nobody writes to.
  void fifo_al_posto_della_linea() const {
    fs::remove(s / n.sorgente_linea());
    ASSERT_EQ(::mkfifo((s / n.sorgente_linea()).c_str(), 0600), 0);
  }
};

TEST(Attese, UnaFifoMessaDuranteLAttesaDelBloccoERifiutataAllApertura) {
  cartella_sorgenti f;
  blocco_tenuto blocco(f.s);
  prova::processo_avviato p(f.avvio());
  // Past its checks, waiting for the lock: it names this process.
  ASSERT_TRUE(attendi_testo(p, "attendo")) << p.errori_finora();
  EXPECT_NE(p.errori_finora().find("un'altra esecuzione (processo " + std::to_string(::getpid()) +
                                   ") sta scrivendo in " + f.s.string() + ": attendo"),
            std::string::npos)
      << p.errori_finora();
  f.fifo_al_posto_della_linea();
  blocco.lascia();
  const std::optional<prova::esito_processo> e = p.attendi_entro(10s);
  ASSERT_TRUE(e) << "the open blocked on the FIFO";
  EXPECT_EQ(e->stato, 2);
  EXPECT_NE(e->errori.find(f.s.string() + "/L_linea.txt: non e' un file regolare"),
            std::string::npos)
      << e->errori;
}

TEST(Attese, UnaSorveglianzaConUnaFifoFinisceASigterm) {
  cartella_sorgenti f;
  blocco_tenuto blocco(f.s);
  prova::processo_avviato p(f.avvio({"--watch"}));
  ASSERT_TRUE(attendi_testo(p, "attendo")) << p.errori_finora();
  f.fifo_al_posto_della_linea();
  blocco.lascia();
  // Said as the source it is, not as a failing disk; the watch goes on.
  ASSERT_TRUE(attendi_testo(p, "sorgente illeggibile: " + (f.s / f.n.sorgente_linea()).string()))
      << p.errori_finora();
  EXPECT_EQ(p.errori_finora().find("guasto del disco"), std::string::npos) << p.errori_finora();
  EXPECT_NE(p.errori_finora().find("non e' un file regolare"), std::string::npos);
  ASSERT_TRUE(attendi_testo(p, "in attesa di modifiche")) << p.errori_finora();
  p.segnala(SIGTERM);
  const std::optional<prova::esito_processo> e = p.attendi_entro(5s);
  ASSERT_TRUE(e) << p.errori_finora();
  EXPECT_EQ(e->stato, 0) << e->errori;
}

// The request comes while the run waits for the lock, then while it
// compiles a long route: either way it ends within a second and the
// compiled files are the earlier ones, whole. A plain run ends by the
// signal; a watch ends as a watch does, with status 0 and one line.
TEST(Attese, UnaRichiestaDiFineArrivaDuranteLAttesaOLaCompilazione) {
  for (const bool nel_blocco : {true, false}) {
    SCOPED_TRACE(nel_blocco ? "waiting for the lock" : "compiling");
    for (const char* modo : {"", "--watch"}) {
      SCOPED_TRACE(modo);
      // A route of a thousand kilometres, drawn: seconds of work.
      cartella_sorgenti f(prova::linea({}, {}, "lunghezza percorso, 1000000"));
      scrivi(f.s / f.n.griglia_compilata(), "precedente");
      std::optional<blocco_tenuto> blocco;
      if (nel_blocco) blocco.emplace(f.s);
      std::vector<std::string> opzioni = {"--view", "--draw", "--no-warnings"};
      if (*modo != '\0') opzioni.push_back(modo);
      prova::processo_avviato p(f.avvio(opzioni));
      if (nel_blocco) {
        ASSERT_TRUE(attendi_testo(p, "attendo")) << p.errori_finora();
      } else {
        // The lock taken, the sources being compiled.
        const auto fine = std::chrono::steady_clock::now() + 10s;
        while (!fs::exists(f.s / nome_blocco) && std::chrono::steady_clock::now() < fine)
          std::this_thread::sleep_for(5ms);
        ASSERT_TRUE(fs::exists(f.s / nome_blocco));
      }
      const auto inviata = std::chrono::steady_clock::now();
      p.segnala(SIGTERM);
      const std::optional<prova::esito_processo> e = p.attendi_entro(3s);
      ASSERT_TRUE(e) << "still running after SIGTERM: " << p.errori_finora();
      EXPECT_LT(std::chrono::steady_clock::now() - inviata, 1500ms);
      if (*modo == '\0') {
        EXPECT_EQ(e->segnale, SIGTERM) << e->errori;
      } else {
        EXPECT_EQ(e->segnale, 0) << e->errori;
        EXPECT_EQ(e->stato, 0) << e->errori;
        EXPECT_NE(e->errori.find("compila_scenario: interrotto"), std::string::npos) << e->errori;
      }
      EXPECT_EQ(leggi(f.s / f.n.griglia_compilata()), "precedente");
    }
  }
}

}  // namespace
}  // namespace scenario

#endif  // !_WIN32
