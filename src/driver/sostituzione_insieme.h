// A set of files in one folder replaced as one, recoverably, like a database
// commits a transaction through its journal.
//
// Names. Each target NAME gets its new bytes in NAME.XXXXXXXX.nuovo (a fresh
// name, created exclusively); its earlier file is kept as NAME.XXXXXXXX.vecchio
// while the set changes. The journal is .compila_scenario.giornale
// (giornale.h). Only a run holding the folder's lock does any of this.
//
// Replacing a set of two or more:
//   - checks: every temporary is written, synced and closed; every target
//     checked to be a plain file, a link to one, or nothing;
//   - keepers: each existing target gets its keeper, a second link (the
//     target's name never goes missing), or where the system has no links an
//     empty file reserving a name for it;
//   - journal: (target, temporary, keeper, kind of keeper) written whole,
//     synced, and the folder synced: from here a kill is recoverable;
//   - renames: stop requests held, each member in turn: a reserved keeper
//     takes the target, then the temporary takes the target's name;
//   - commit: the journal is removed. Then the keepers go.
// A failure during the renames puts every member back as it was, then drops
// the journal.
// A set of one is a single rename, atomic by itself, with no journal.
//
// Recovery (riprendi_insieme), by the next run to take the lock, before it
// does anything else. A journal that does not read whole was cut before any
// rename (while the journal was written), and is dropped. A whole one is
// rolled forward: every member whose temporary is still there is put in
// place as by the renames (its new bytes were whole before the journal
// existed), then committed. Only
// when some member's new bytes are gone is the set rolled back instead, each
// keeper taking its target's name again. A keeper is removed only while its
// target stands; nothing here ever deletes the one copy of a member.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "sources/disco.h"

namespace scenario {

// Told of every temporary the real disk creates, with its open descriptor,
// before a byte goes to it, and of each change of a name: the disk-failure
// tests put a full device behind a temporary or a directory in a target's
// way, and the kill-point sweep ends the run at a chosen one.
class osservatore_temporanei {
 public:
  virtual ~osservatore_temporanei() = default;
  virtual void creato(const std::filesystem::path& /*temporaneo*/, int /*descrittore*/) {}
  // Just before a target of a set is replaced (its old file kept aside).
  virtual void prima_di_sostituire(const std::filesystem::path& /*destinazione*/) {}
  // Just before each link, rename and unlink ("link", "rename", "unlink").
  virtual void prima_di(const char* /*operazione*/, const std::filesystem::path& /*voce*/) {}
};

// DESTINAZIONE.XXXXXXXX.coda, with eight fresh random characters.
std::filesystem::path nome_fresco(const std::filesystem::path& destinazione, const char* coda);

// True when `file` is one of the temporaries made beside `destinazione`
// (DESTINAZIONE.XXXXXXXX.nuovo, or .vecchio for an earlier file kept aside).
bool temporaneo_di(const std::filesystem::path& file, const std::filesystem::path& destinazione);

struct membro_insieme {
  std::string nome;                  // the target, in the folder
  std::filesystem::path temporaneo;  // its new bytes, whole and synced
};

// The checks to the commit above. On failure every target is as it was and
// the temporaries are gone; when even putting back fails, the message says
// which files are new and where the earlier ones are kept. A failure names
// the target; the temporary, when one is involved, follows as a note.
esito_io sostituisci_insieme_in(const std::filesystem::path& cartella,
                                const std::vector<membro_insieme>& membri,
                                osservatore_temporanei* osservatore);

// Completes or rolls back a set a killed run left in `cartella`. Returns the
// one line to tell the user, empty when there was nothing to do.
std::string riprendi_insieme(const std::filesystem::path& cartella,
                             osservatore_temporanei* osservatore);

}  // namespace scenario
