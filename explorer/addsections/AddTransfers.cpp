/*
 * Turns sections, documents, templates and disk files picked in the wizard into pending rows of
 * the contents list; it records actions and copies no files itself. Each pick becomes a candidate,
 * passes the checks for its kind and is then looked up in the contents. Without a match it is
 * saved as an addition; with one, the section or document rules decide between a notice, a
 * takeover of the pending row, an overwrite, or a deletion paired with an addition. The user's
 * answers are held for one call and passed from item to item, so a batch shares them and the next
 * batch starts afresh.
 */
#include "explorer/addsections/AddTransfers.h"

#include "explorer/base/FileIO_TaggedText.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/ConfirmOverwrite.h"
#include "explorer/projects/SectionNumbers.h"
#include "platform/cp1252.h"
#include "platform/ui.h"

namespace AddSecs {

namespace {

using DebugTrace::TraceScope;
namespace CO = ConfirmOverwrite;

// The item: source, number or name, title and where it is taken from.
struct Candidate {
    // G differs by kind: for sections and section templates it is the folder, for documents the
    // full path of the file. For a template, S is the template's name rather than a project.
    std::string S, N, T, G;
};

// The answers one run carries from item to item.
struct Run {
    // Each confirmation receives the previous answer and its result is stored here again, which is
    // how an answer can reach later items. The first item starts from No.
    std::int16_t lastAnswer = CO::kNo;
    std::int16_t okAll = 0;
};

// Stop ends the whole batch and comes only from Cancel at the MasterFormat question; a declined or
// repeated item gives Next. Rows saved before a Stop stay in the contents.
enum class Outcome { Next, Stop };

void Info(const std::string& text, const std::string& title) {
    ui::ShowMessage(text, title, win::MB_OK | win::MB_ICONINFORMATION);
}

void Refuse(const std::string& text) {
    win::MessageBeep(0);
    ui::ShowMessage(text, Startup::AppTitle(), win::MB_OK | win::MB_ICONEXCLAMATION);
}

std::string ProjectWords(const ProjRec& proj) { return Lib::ProjType(proj, true) + proj.Name; }

// The refusal of a second submittal or reference section under another of its numbers.
bool RefusedAlternate(const ContentsList& contents, const std::string& n, const ProjRec& proj) {
    std::string alt1, alt2, label;
    Lib::AlternateProcNbrs(n, alt1, alt2, label);
    // An empty label means that n has no alternate numbers, so there is nothing to refuse.
    if (label.empty()) return false;
    // If both alternates are held, the message names the first one.
    std::string found = contents.HoldsSection(alt1) ? alt1 : contents.HoldsSection(alt2) ? alt2 : "";
    if (found.empty()) return false;
    ui::ShowMessage("Cannot add " + label + " " + n + ", because you already have a " + label + " " + found + " in " +
                        ProjectWords(proj) + ". You cannot have two " + label + "s in the same " +
                        Lib::ProjType(proj, false) + ".",
                    "Duplicate " + label, win::MB_OK | win::MB_ICONEXCLAMATION);
    return true;
}

bool SubmittalFits(const TransferTarget& target, const std::string& n, const std::string& file, Run& run) {
    return Lib::MatchesJobSubmittalType(target.proj.Name, target.proj.PType, target.subType, n, file, "added",
                                        run.okAll);
}

// Any answer other than these two leaves the matching row as it was.
bool Agreed(std::int16_t answer) { return answer == CO::kYes || answer == CO::kYesToAll; }

// How a rule set names its actions and asks its questions.
struct Rules {
    const char* add;
    const char* overwrite;
    const char* typeWord;
    std::string messageTitle;
};

// A candidate meeting a pending addition from another source takes that row whole, so
// the row's source, title, origin and kind always describe one item.
void TakeOver(OutlineRow& row, const Candidate& c, const char* add) {
    // Section is not written, because the lookup has already matched it to the candidate. The
    // action is set as well, since the kind may change: a pending template addition met by a
    // section from a list becomes a plain section addition.
    row.Action = add;
    row.Source = c.S;
    row.Title = c.T;
    row.Origin = c.G;
}

// The section rules for a candidate with a matching row; check runs the MasterFormat
// question before a change is made (nullptr: none).
Outcome ApplySectionRules(ContentsList& contents, OutlineRow& row, const Candidate& c, const Rules& rules,
                          const std::string& oldFile, const std::string& newFile, const TransferTarget& target,
                          Run& run, bool checkMasterFormat) {
    // The source text decides between repeat and replacement. It is a project name for list items,
    // the template's name for templates and the drive text for disk files.
    const bool same = Print::MyTrim(row.Source) == c.S;
    const bool pendingAdd = row.Action == kAddSection || row.Action == kAddTemplate;
    if (pendingAdd && same) {
        Info(c.S + " " + c.N + " has already been selected for addition to " + target.proj.Name + ".",
             rules.messageTitle);
        return Outcome::Next;
    }
    // The row is still only a pending addition, so the newer choice replaces it without an
    // overwrite question.
    if (pendingAdd) {
        TakeOver(row, c, rules.add);
        return Outcome::Next;
    }
    if ((row.Action == kOverwriteSection || row.Action == kOverwriteTemplate) && same) {
        Info(c.S + " " + c.N + " has already been selected for overwrite in " + target.proj.Name + ".",
             rules.messageTitle);
        return Outcome::Next;
    }
    // Reached by rows that are not pending additions, including an overwrite already chosen from
    // another source. The new answer replaces the last one even when it is a refusal.
    run.lastAnswer = CO::Confirmed(c.S, c.N, c.T, row.Source, row.Section, row.Title, newFile, oldFile, rules.typeWord,
                                   run.lastAnswer, 0);
    if (!Agreed(run.lastAnswer)) return Outcome::Next;
    // Only TransferSelectedSections asks this here, after the overwrite was agreed; the template
    // and disk file paths ask before they call and pass false, so the user is not asked twice. The
    // row is still unchanged at this point, so No or Cancel leaves nothing to undo.
    if (checkMasterFormat) {
        const std::int16_t format = Lib::CheckMasterFormat(target.proj, c.N);
        if (format == win::IDCANCEL) return Outcome::Stop;
        if (format == win::IDNO) return Outcome::Next;
    }
    // The same source keeps one row and turns it into an overwrite. Another source needs two: if
    // 01300 came from master A and is now chosen from B, A's row becomes a deletion and a new row
    // adds 01300 from B. The old row is finished with before SaveItem adds to the same contents.
    if (same) {
        row.Action = rules.overwrite;
        row.Origin = c.G;
    } else {
        row.Action = kDelete;
        contents.SaveItem(rules.add, c.S, c.N, c.T, c.G);
    }
    return Outcome::Next;
}

const Rules kListRules{kAddSection, kOverwriteSection, "Section", "Quillmark"};

// The document rules; ownKey gives the row's key compared with the candidate's for a
// repeat (its Source for lists and folders).
void ApplyDocumentRules(ContentsList& contents, OutlineRow& row, const Candidate& c, bool same,
                        const std::string& repeatText, const std::string& title, const std::string& oldSource,
                        const std::string& oldFile, Run& run) {
    // Documents have no overwrite action. Once the user agrees, even a document from the same
    // source becomes a deletion plus an addition.
    if (row.Action == kAddDocument && same) {
        Info(repeatText, title);
        return;
    }
    if (row.Action == kAddDocument) {
        TakeOver(row, c, kAddDocument);
        return;
    }
    run.lastAnswer =
        CO::Confirmed(c.S, c.N, c.T, oldSource, row.Section, row.Title, c.G, oldFile, "File", run.lastAnswer, 0);
    if (!Agreed(run.lastAnswer)) return;
    row.Action = kDelete;
    contents.SaveItem(kAddDocument, c.S, c.N, c.T, c.G);
}

// A document name in capitals; an invalid one is asked for again (empty: dropped).
std::string DocumentName(const std::string& name) {
    std::string upper = win::FoldCase(name);
    if (Lib::ValidQMFileName(upper)) return upper;
    // The replacement name is not checked again here; callers test only for an empty result and
    // then skip the file.
    return win::FoldCase(Lib::GetValidQMFileName());
}

void MarkItems(std::vector<ItemRow>& items, const std::string& n) {
    for (ItemRow& item : items)
        if (item.name == n) item.marker = "*";
}

std::string UpperEq(const std::string& a) { return win::FoldCase(a); }

// Adds one document candidate under the rules for lists and folders.
void TransferDocument(ContentsList& contents, const Candidate& c, const TransferTarget& target, Run& run) {
    // Only the row's side needs folding, because c.N comes from DocumentName in capitals. Old rows
    // may hold the name in mixed case.
    OutlineRow* row = contents.Matching([&](const std::string& s) { return UpperEq(s) == c.N; });
    if (row == nullptr) {
        contents.SaveItem(kAddDocument, c.S, c.N, c.T, c.G);
        return;
    }
    ApplyDocumentRules(contents, *row, c, Print::MyTrim(row->Source) == c.S,
                       c.S + " " + c.N + " has already been selected for addition to " + target.proj.Name + ".",
                       "Quillmark", row->Source, target.sectionFolder + "\\" + UpperEq(row->Section) + ".tpl", run);
}

std::string FilePath(const std::string& folder, const std::string& file) {
    // The backslash is added only where it is missing: "C:\" and "01300.SEC" give "C:\01300.SEC",
    // and "C:\WORK" gives "C:\WORK\01300.SEC".
    return folder + (folder.empty() || folder.back() != '\\' ? "\\" : "") + file;
}

// Only the first two characters count, so "c:" becomes "C:\...". All folders of a drive therefore
// share one source text, and a second file with the same number from that drive is treated as a
// repeat.
std::string DriveSource(const std::string& drive) { return win::FoldCase(drive.substr(0, 2)) + "\\..."; }

}  // namespace

bool TransferSelectedSections(ContentsList& contents, std::vector<ItemRow>& items, const TransferTarget& target) {
    TraceScope trace(3, "frmAdd:Sub Transfer_SelectedSections_ToOutline");
    Run run;
    bool marked = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].selected) continue;
        // The copy keeps the name and marker that this step began with, while MarkItems may change
        // the list's own entries.
        const ItemRow item = items[i];
        const Candidate c{Print::MyTrim(item.project), Print::MyTrim(item.name), Print::MyTrim(item.title),
                          item.folder};
        const std::string newFile = c.G + "\\" + c.N + ".sec";
        if (RefusedAlternate(contents, c.N, target.proj)) continue;
        if (!SubmittalFits(target, c.N, newFile, run)) continue;
        // An unmarked item is taken as new without a lookup, so the markers must be up to date
        // before the call. A marked item whose row is not found goes on as a new addition.
        OutlineRow* row =
            item.marker == "*" ? contents.Matching([&](const std::string& s) { return s == item.name; }) : nullptr;
        if (row != nullptr) {
            const std::string oldFile = target.sectionFolder + "\\" + Print::MyTrim(row->Section) + ".sec";
            if (ApplySectionRules(contents, *row, c, kListRules, oldFile, newFile, target, run, true) == Outcome::Stop)
                break;
            continue;
        }
        const std::int16_t format = Lib::CheckMasterFormat(target.proj, c.N);
        // Cancel ends the batch but keeps the rows already saved; No skips just this item.
        if (format == win::IDCANCEL) break;
        if (format == win::IDNO) continue;
        contents.SaveItem(kAddSection, c.S, c.N, c.T, c.G);
        // The same number may be listed from several projects. Marking all of them at once sends a
        // later selected one through the lookup above, where it meets the row just saved instead
        // of adding a second one.
        MarkItems(items, c.N);
        // Set only for new numbers; overwrites and replacements concern items that were marked
        // before.
        marked = true;
    }
    return marked;
}

bool TransferSelectedOthDocs(ContentsList& contents, std::vector<ItemRow>& items, const TransferTarget& target) {
    TraceScope trace(3, "frmAdd:Sub Transfer_SelectedOthDocs_ToOutline");
    Run run;
    bool marked = false;
    for (ItemRow& item : items) {
        if (!item.selected) continue;
        const std::string n = DocumentName(item.name);
        if (n.empty()) continue;
        TransferDocument(contents, {item.project, n, item.title, item.folder}, target, run);
        // The marker is right even if the user declined, since the name is then in the contents
        // through the older row. Other items of the same name need no marking here, because
        // TransferDocument searches the contents itself.
        item.marker = "*";
        marked = true;
    }
    return marked;
}

bool TransferSecTemplate(ContentsList& contents, const TemplateChoice& choice, std::string number,
                         const TransferTarget& target) {
    TraceScope trace(3, "frmAdd:Function Transfer_SelectedSecTemplate_ToOutline");
    const Candidate c0{Print::MyTrim(choice.name), "", Print::MyTrim(choice.title), choice.folder};
    number = Print::MyTrim(number);
    // The mask test treats an entry with nothing typed into it like an empty one.
    if (Lib::StripLeadingTrailingMask(number) == 0 || number.empty()) {
        ui::ShowMessage("You must specify a new Section number", "Add Section", win::MB_OK | win::MB_ICONEXCLAMATION);
        return false;
    }
    if (!IsSectionNumber(number)) {
        const bool mf2010 = (target.proj.ViewPrefs & Lib::kMasterFormat2010) != 0;
        ui::ShowMessage(number + " is not a valid section number. Valid MasterFormat " +
                            (mf2010 ? std::string("2010") : std::string("1995")) +
                            " section numbers must begin with a valid division number, and must contain exactly "
                            "five digits, with an optional sixth character letter designation.",
                        Startup::AppTitle(), win::MB_OK);
        return false;
    }
    const std::int16_t format = Lib::CheckMasterFormat(target.proj, number);
    // With a single item there is no batch to stop, so No and Cancel mean the same.
    if (format == win::IDNO || format == win::IDCANCEL) return false;
    const Candidate c{c0.S, number, c0.T, c0.G};
    // True does not promise a new row: a refused alternate, a repeat and a declined overwrite
    // return it too. False is left for an unusable number, a No or Cancel at the MasterFormat
    // question and a submittal mismatch.
    if (RefusedAlternate(contents, c.N, target.proj)) return true;
    Run run;
    const std::string templateFile = c.G + "\\" + c.S + choice.ext;
    if (!SubmittalFits(target, c.N, templateFile, run)) return false;
    OutlineRow* row = contents.Matching([&](const std::string& s) { return Print::MyTrim(s) == c.N; });
    if (row == nullptr) {
        contents.SaveItem(kAddTemplate, c.S, c.N, c.T, c.G);
        return true;
    }
    const Rules rules{kAddTemplate, kOverwriteTemplate, "Section", Startup::AppTitle()};
    // The result can be ignored, because Stop cannot occur with the MasterFormat question switched
    // off.
    ApplySectionRules(contents, *row, c, rules, target.sectionFolder + "\\" + Print::MyTrim(row->Section) + ".sec",
                      templateFile, target, run, false);
    return true;
}

bool TransferOthDocTemplate(ContentsList& contents, const TemplateChoice& choice, const std::string& name,
                            const TransferTarget& target) {
    TraceScope trace(3, "frmAdd:Function Transfer_SelectedOthDocTemplate_ToOutline");
    const Candidate c{choice.name, Print::MyTrim(name), Print::MyTrim(choice.title),
                      Print::MyTrim(choice.folder + "\\" + choice.name + choice.ext)};
    OutlineRow* row = contents.Matching([&](const std::string& s) { return Print::MyTrim(s) == c.N; });
    if (row == nullptr) {
        contents.SaveItem(kAddDocument, c.S, c.N, c.T, c.G);
        return true;
    }
    // Here a repeat means the same template file, so full paths are compared instead of source
    // names. A row without a source gets an empty key, which never equals c.G because that path
    // holds at least a backslash.
    const std::string key = Print::MyTrim(row->Source).empty() ? "" : row->Origin;
    Run run;
    ApplyDocumentRules(contents, *row, c, key == c.G,
                       choice.name + " has already been selected for addition to " + ProjectWords(target.proj) + ".",
                       Startup::AppTitle(), std::string(8, ' '),
                       target.sectionFolder + "\\" + Print::MyTrim(row->Section) + ".tpl", run);
    return true;
}

void TransferFileSections(ContentsList& contents, const std::string& folder, const std::vector<std::string>& files,
                          const std::string& drive, const TransferTarget& target) {
    TraceScope trace(3, "frmAdd:Function Transfer_FileSections_ToOutline");
    Run run;
    for (const std::string& file : files) {
        const std::string path = FilePath(folder, file);
        const std::string n = Print::QMSecFromPath(file);
        const std::string refused = "\r\n\r\n" + file + " will not be added to the Project.";
        // The number comes from the file name alone, so it is checked before the file's content is
        // looked at. A refused file is reported and the rest of the batch goes on.
        if (!IsSectionNumber(n)) {
            Refuse("The file name for " + file + " is not valid for a Quillmark Section." + refused);
            continue;
        }
        std::string head;
        if (FileIO::IsQMSGMLSec(folder, file, head) == 0) {
            Refuse("The file " + file + " does not appear to be a Quillmark Section." + refused);
            continue;
        }
        // Asked for every valid file before the lookup, which is why ApplySectionRules is called
        // below with the question off and its result is not needed.
        const std::int16_t format = Lib::CheckMasterFormat(target.proj, n);
        if (format == win::IDCANCEL) break;
        if (format == win::IDNO) continue;
        const Candidate c{DriveSource(drive), n, Lib::GetSecTitle(path, "", ""), folder};
        if (!SubmittalFits(target, n, path, run)) continue;
        OutlineRow* row = contents.Matching([&](const std::string& s) { return s == n; });
        if (row == nullptr) {
            contents.SaveItem(kAddSection, c.S, c.N, c.T, c.G);
            continue;
        }
        ApplySectionRules(contents, *row, c, kListRules, target.sectionFolder + "\\" + row->Section + ".sec", path,
                          target, run, false);
    }
}

void TransferFileOthDocs(ContentsList& contents, const std::string& folder, const std::vector<std::string>& files,
                         const std::string& drive, const TransferTarget& target) {
    TraceScope trace(3, "frmAdd:Sub Transfer_FileOthDocs_ToOutline");
    Run run;
    for (const std::string& file : files) {
        const std::string path = FilePath(folder, file);
        std::string head;
        if (FileIO::IsQMSGMLDoc(path, head) == 0) {
            Refuse("The file " + file + " does not appear to be a valid Quillmark Document.\r\n\r\n" + file +
                   " will not be added to the Project.");
            continue;
        }
        const std::size_t dot = file.rfind('.');
        // Only the last extension is removed, so "NOTES.V2.TPL" is passed on as "NOTES.V2"; a name
        // without a dot is used whole.
        const std::string n = DocumentName(dot == std::string::npos ? file : file.substr(0, dot));
        if (n.empty()) continue;
        // The origin is the file's path rather than its folder, since the document rules hand it
        // to the overwrite question as the new file.
        TransferDocument(contents, {DriveSource(drive), n, Lib::GetSecTitle(path, "", ""), path}, target, run);
    }
}

}  // namespace AddSecs
