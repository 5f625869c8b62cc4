#pragma once
// Carrying out the wizard's pending rows: copies, deletions to the Trash and creations
// from templates, row by row with each row marked with its result; after a full success
// the project's pull table and a job's outline are made again and the added sections are
// offered for tailoring and renumbering.
//
// A deletion and the addition of the same number are carried out together, whatever the
// list's order, and an overwrite or replacement first checks its source, puts a copy of
// the old file in the Trash and lets the new file replace it in one rename, so a failure
// leaves the old section whole. Before the first row the rows are written to ADDSECS.PND
// in the project's folder; the file goes once the after-steps are done, and a start
// that finds it rebuilds the project's lists from the files present (RecoverInterruptedAdd).
#include <string>
#include <vector>

#include "explorer/addsections/AddContents.h"

class SortCollection;

namespace AddSecs {

struct ExecuteTarget {
    ProjRec proj;
    bool addingSections = true;
    std::string primaryMaster;
};

// AddItemsFromOutline: true when no row failed; added and changed get the numbers copied
// (changed also the overwritten ones).
bool AddItemsFromOutline(ContentsList& contents, const ExecuteTarget& target, SortCollection& added,
                         SortCollection& changed);

// btnAdd_Click's work without its dialog: the rows carried out, then on success the
// after-steps. False after "Some actions were not successful".
bool CarryOut(ContentsList& contents, const ExecuteTarget& target);

// The record of an OK in progress, in the project's own folder (a job's or writable
// master's work folder; OK cannot write into a read-only master, so it never needs one).
std::string PendingFile(const ProjRec& proj);
// Called when a project becomes current: an OK that was interrupted leaves its record; the
// pull table is then made from the sections present, a job's outline written again and
// the user told. True when it found one.
bool RecoverInterruptedAdd(const ProjRec& proj);

}  // namespace AddSecs
