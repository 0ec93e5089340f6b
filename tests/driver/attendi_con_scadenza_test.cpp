// The watchers' shared wait: how long each step may wait, the deadline, and
// the periodic reading's change seen before any wait.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "cartella_prova.h"
#include "driver/sorvegliante.h"

namespace scenario {
namespace {

using evento = evento_sorveglianza;

// With no deadline (-1) and no fingerprints, every step is handed -1; the third call returns fine,
// so exactly three waits are recorded.
TEST(AttendiConScadenza, SenzaScadenzaOgniPassoAttendeQuantoServe) {
  std::vector<int> attese;
  const evento e = attendi_con_scadenza(-1, nullptr, [&](int a) -> std::optional<evento> {
    attese.push_back(a);
    if (attese.size() < 3) return std::nullopt;
    return evento{evento::fine, {}, {}};
  });
  EXPECT_EQ(e.tipo, evento::fine);
  EXPECT_EQ(attese, (std::vector<int>{-1, -1, -1}));
}

TEST(AttendiConScadenza, AllaScadenzaNullaEMaiUnAttesaOltre) {
  std::vector<int> attese;
  // The step sleeps for whatever it is offered and never yields an event, so only the 40 ms
  // deadline can end the loop; each offer must stay between 1 and 40.
  const evento e = attendi_con_scadenza(40, nullptr, [&](int a) -> std::optional<evento> {
    attese.push_back(a);
    std::this_thread::sleep_for(std::chrono::milliseconds(a));
    return std::nullopt;
  });
  EXPECT_EQ(e.tipo, evento::nulla);
  ASSERT_FALSE(attese.empty());
  for (const int a : attese) {
    EXPECT_GT(a, 0);
    EXPECT_LE(a, 40);
  }
}

TEST(AttendiConScadenza, LaLetturaPeriodicaVedeIlCambioPrimaDiAttendere) {
  prova::cartella_prova c;
  prova::scrivi(c / "L_linea.txt", "prima");
  impronte_file impronte(c.percorso(), {"L_linea.txt"});
  std::vector<int> attese;
  const auto passo = [&](int a) -> std::optional<evento> {
    attese.push_back(a);
    // The file is rewritten during the second step; the reading made before the third wait sees
    // the change, so the waits stop at two, each capped at intervallo_ms instead of -1.
    if (attese.size() == 2) prova::scrivi(c / "L_linea.txt", "dopo, piu' lungo");
    return std::nullopt;
  };
  const evento e = attendi_con_scadenza(-1, &impronte, passo);
  EXPECT_EQ(e.tipo, evento::modifica);
  EXPECT_EQ(e.nomi, (std::vector<std::string>{"L_linea.txt"}));
  EXPECT_EQ(attese, (std::vector<int>{impronte_file::intervallo_ms, impronte_file::intervallo_ms}));
}

}  // namespace
}  // namespace scenario
