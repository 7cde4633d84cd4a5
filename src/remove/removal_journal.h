// RemovalJournal: what a removal writes into the run's journal so that a removal that was killed
// and is started again can complete it. Deleting a file, a program item, a folder or a registry
// entry once more finds nothing to do; lowering a shared-use count once more would take a use
// that another program holds. So each lowering is journaled, with the count found, before it is
// made, and a removal that resumes a killed one's journal takes an earlier lowering as made when
// the count is now below the one journaled.
#pragma once

#include <deque>
#include <map>
#include <string>

#include "engine/install_journal.h"

class RemovalJournal {
  public:
    // The entries `journal` holds already are those of the killed removal this one completes.
    explicit RemovalJournal(JournalWriter& journal);

    // Writes the journal's first entry, naming the uninstall log, unless it is resumed.
    void Begin(const std::string& uninstallLog);
    // Asked before the use count of `file`, now `count`, is lowered: false when the killed removal
    // lowered it already; true once the lowering is journaled. Throws CFileException when the
    // journal cannot be written (the count is then not to be lowered).
    bool ShouldLower(const std::string& file, unsigned long count);

  private:
    JournalWriter& journal_;
    // The counts the killed removal journaled, by lower-cased file, in the order written.
    std::map<std::string, std::deque<unsigned long>> earlier_;
};
