/*
 * Turns the fields of a change request into a tagged document, reads such a document back into the
 * fields, and saves it. ChangeRequestText assembles the parts and calls ColSysInfo for the system
 * information; Read1620 takes them apart and hands that last section to DisectInfo. The reader
 * finds its values by the titles and labels the writer puts down, so a change of wording on one
 * side needs the same change on the other. ChangeRequestReadBack carries the date, the origin line
 * and the system information of a document that was read, so that writing it again keeps them.
 */
#include "explorer/support/ChangeRequest.h"

#include <optional>
#include <string_view>

#include "explorer/base/BlankTrim.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/TraceScope.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/support/SupportContact.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/os_release.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/vb_datetime.h"

using DebugTrace::TraceScope;

namespace Support {

namespace {

// IllegalTitleChar reports by the order of this list, not by the order in the title.
constexpr const char* kIllegalTitleChars = "\\/?*|<>^:\"";
constexpr const char* kNoInformation = "<LST>(NO INFORMATION PROVIDED)</LST>";
constexpr const char* kAdditional = "Additional Information";
constexpr std::size_t kSysInfoTagLength = 8;  // "<TTL>1.3"

std::string M() { return Startup::Globals().sLineBreak; }
std::string MM() { return M() + M(); }

// A typed text as markup: the three characters that would start or end a tag as entities.
std::string Escaped(const std::string& text) {
    std::string out;
    // One pass over the source, so the ampersands of the entities written here are not escaped a
    // second time.
    for (const char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

struct Entity {
    std::string_view entity;
    char c;
};
// The same three characters that Escaped writes; an entity added there has to be added here too.
constexpr Entity kEntities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}};

// The typed text back from its markup.
std::string Decoded(const std::string& text) {
    std::string out;
    // Reads on behind each decoded entity and never looks at its own output. An ampersand entity
    // followed by "lt;" therefore gives the text "&lt;" and not a bracket, which is what Escaped
    // started from.
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const Entity& e : kEntities) {
            if (text.compare(i, e.entity.size(), e.entity) != 0) continue;
            out += e.c;
            i += e.entity.size();
            replaced = true;
            break;
        }
        // An ampersand that begins none of the known entities is copied as it stands.
        if (!replaced) out += text[i++];
    }
    return out;
}

// A document text searched without regard to case, its parts taken as written.
class Markup {
public:
    // Keeps only a reference to the text, so the string must outlive this object. Positions found
    // in the folded copy are used to cut the original, which needs FoldCase to keep the length.
    explicit Markup(const std::string& text) : text_(text), folded_(win::FoldCase(text)) {}

    std::size_t Find(std::string_view what, std::size_t from = 0) const {
        return from > folded_.size() ? std::string::npos : folded_.find(win::FoldCase(what), from);
    }
    // The text between the first `open` at or after `from` and the next `close`.
    std::optional<std::string> Between(std::string_view open, std::string_view close, std::size_t from = 0) const {
        const std::size_t start = Find(open, from);
        if (start == std::string::npos) return std::nullopt;
        const std::size_t first = start + open.size();
        // The closing text is looked for behind the opening one, so an earlier occurrence does not
        // count. When it is missing there is no value at all, rather than the rest of the
        // document.
        const std::size_t end = Find(close, first);
        if (end == std::string::npos) return std::nullopt;
        return text_.substr(first, end - first);
    }
    // The text after `label` up to the next "</LST>", trimmed.
    std::optional<std::string> Item(std::string_view label) const {
        const std::size_t at = Find(label);
        if (at == std::string::npos) return std::nullopt;
        // Starts again at the label just found, so the value begins right behind it.
        std::optional<std::string> value = Between(label, "</LST>", at);
        if (value) *value = textutil::TrimBlanks(*value);
        return value;
    }
    // Respects letter case, unlike Find.
    bool HasExactly(std::string_view what) const { return text_.find(what) != std::string::npos; }

private:
    const std::string& text_;
    std::string folded_;
};

// Only tells the user what is missing and takes no answer. ColSysInfo leaves the line out in that
// case.
void Ask(const char* item) {
    ui::ShowMessage(std::string("So we may better serve you, please provide the ") + item +
                        " on the computer experiencing the problem.",
                    kAdditional, win::MB_OK);
}

// A bare "3.0" names no release: the user is asked for the whole number.
void RefineVersion(std::string& version) {
    // An empty version passes through here without a question. The answer replaces the caller's
    // field, and an empty one makes ColSysInfo omit the version line.
    if (textutil::TrimBlanks(version) != "3.0") return;
    version = textutil::TrimBlanks(
        ui::InputBox("Thank you for providing the Quillmark Version Number.  The number you is not complete, however.  "
                     "The complete number is needed to determine exactly which version is being used (i.e 3.0.252, "
                     "3.0.260 etc)",
                     "Refinine Version Number", version));
}

std::string Line(const std::string& text) { return "<LST>" + text + "</LST>" + MM(); }

std::string Heading(int type) {
    return std::string("<HL3><HL4>") + (type == kEnhancement ? "Enhancement Request" : "Problem Report") +
           "</HL4></HL3>" + MM();
}

std::string ReportedFrom(const ChangeRequestFields& fields, const ChangeRequestReadBack& readBack) {
    // An origin line read from a document wins over the running version, so a request from another
    // release keeps it. It goes back unescaped because it was taken as markup.
    if (!readBack.reportedFrom.empty()) return "<HL4>" + readBack.reportedFrom + "</HL4>" + MM();
    if (fields.requestType != kProblemHere) return {};
    return "<HL4>Reported from Quillmark Version:  " + Startup::Globals().sVersion + "</HL4>" + MM();
}

std::string ToBlock() {
    return "<OAD>TO:  Quillmark" + M() + SupportValue("Office") + M() + SupportValue("MailStop") + M() +
           SupportValue("City") + M() + "Support Line: " + SupportValue("Phone") + M() + "Fax:" + std::string(10, ' ') +
           SupportValue("Fax") + M() + "e-mail: " + SupportValue("EMail") + "</OAD>" + MM();
}

std::string FromBlock(const ChangeRequestFields& f) {
    std::string block = "<OAD>FROM:  " + Escaped(f.name);
    // Each part brings its own separator, so an empty field leaves neither a blank line nor a
    // label behind. City "Salem", state "OR" and zip "97301" give "Salem,  OR.  97301".
    const struct {
        const std::string& value;
        std::string before;
    } parts[] = {{f.company, M()},
                 {f.address1, M()},
                 {f.address2, M()},
                 {f.city, M()},
                 {f.state, ",  "},
                 {f.zip, ".  "},
                 {f.phone, M() + "Phone: "},
                 {f.fax, M() + "Fax:   "},
                 {f.email, M() + "e-mail:  "}};
    for (const auto& part : parts)
        if (!part.value.empty()) block += part.before + Escaped(part.value);
    return block + "</OAD>" + MM();
}

// The title goes in as written and only the text is escaped. Read1620 finds the section by the
// words at the end of the title.
std::string Subpart(const std::string& title, const std::string& text) {
    return "<SPT><TTL>" + title + "</TTL>" + MM() + "<LST>" + Escaped(text) + "</LST>" + MM() + "</SPT>";
}

// An empty text leaves the whole section out, and Read1620 then clears the field when it misses
// the title.
std::string SecondSubpart(const ChangeRequestFields& f) {
    if (f.requestType == kEnhancement)
        return f.recommendation.empty() ? std::string() : Subpart("1.2   RECOMMENDATION", f.recommendation);
    return f.steps.empty() ? std::string() : Subpart("1.2   STEPS TO RECREATE", f.steps);
}

// The OS line's text as ColSysInfo wrote it: after "Operating System: ", or for this
// computer the first item without its closing point.
std::string OsOfLine(const Markup& info) {
    // The label is written only for a computer other than this one, so it is tried first.
    if (std::optional<std::string> named = info.Item("Operating System:")) return Decoded(*named);
    std::optional<std::string> first = info.Between("<LST>", "</LST>");
    // For this computer the first item is the bare system name with a point, as in "Windows 10.",
    // which gives "Windows 10". If the system line was left out, the first item is another one:
    // the installation line also ends in a point, so its beginning has to rule it out.
    if (!first || first->empty() || first->back() != '.' || first->rfind("Quillmark ", 0) == 0 ||
        first->rfind("The Quillmark ", 0) == 0 || first->rfind("(NO INFORMATION", 0) == 0)
        return "Unknown";
    return Decoded(first->substr(0, first->size() - 1));
}

void ReadSubpartText(const Markup& doc, std::string_view title, std::string& field, bool emptyWhenAbsent) {
    const std::size_t at = doc.Find(title);
    // A missing section clears the field only when asked to. A title without a text item behind it
    // leaves the field unchanged in both cases.
    if (at == std::string::npos) {
        if (emptyWhenAbsent) field.clear();
        return;
    }
    if (std::optional<std::string> text = doc.Between("<LST>", "</LST>", at))
        field = Decoded(textutil::TrimBlanks(*text));
}

void ChooseType(ChangeRequestFields& fields, int type, const std::function<void(int)>& typeChanged) {
    // The type is stored before the callback runs, so the callback already sees the new one. The
    // callback may be empty.
    fields.requestType = type;
    if (typeChanged) typeChanged(type);
}

}  // namespace

void FillThisComputer(ChangeRequestFields& fields) {
    const StartupGlobals& g = Startup::Globals();
    fields.os = win::SystemDisplayName();
    fields.version = g.sVersion;
    fields.defaultDir = Lib::GetDefWDir();
    // The presence of this file in the program folder is what tells a workstation from a local
    // installation.
    fields.installation = Lib::ExistsFile(g.sProgramFolder + "\\verdll.lib") ? "Workstation" : "Local";
}

std::string ColSysInfo(ChangeRequestFields& f) {
    TraceScope trace(3, "frmSWChange:Function ColSysInfo");
    // For this computer the lines are written without questions, even from empty fields. Otherwise
    // each empty field brings up a message and loses its line.
    const bool here = f.requestType == kProblemHere;
    const char* kind = f.requestType == kProblemHere ? "LOCAL " : f.requestType == kProblemElsewhere ? "REMOTE " : "";
    std::string os, version, installation;
    if (here) {
        // The closing point marks the unlabeled form, and OsOfLine relies on it.
        os = Line(Escaped(f.os) + ".");
    } else if (f.os.empty()) {
        Ask("Operating System");
    } else {
        os = Line("Operating System: " + Escaped(f.os));
    }
    if (!here && f.version.empty()) Ask("Quillmark Version");
    // Must come before the version line is built, since it may change the field. The change stays
    // with the caller.
    if (!here) RefineVersion(f.version);
    if (here || !f.version.empty()) version = Line("Quillmark Version: " + Escaped(textutil::TrimBlanks(f.version)));
    if (!here && f.installation.empty()) Ask("Quillmark Installation Type");
    if (here || !f.installation.empty())
        installation = Line("Quillmark is installed on a " + Escaped(f.installation) + " computer.");
    std::string lines = os + version + installation;
    // Reached only when it is not this computer and all three lines are missing. OsOfLine knows
    // the filler by its beginning and does not take it for a system name.
    if (lines.empty()) lines = kNoInformation + MM();
    return std::string("<SPT><TTL>1.3   ") + kind + "SYSTEM INFORMATION</TTL>" + MM() + lines +
           Line("The Quillmark Default Working Directory is \"" + Escaped(f.defaultDir) + "\"") + "</SPT>";
}

std::string ChangeRequestText(ChangeRequestFields& f, const ChangeRequestReadBack& readBack, bool xml) {
    const StartupGlobals& g = Startup::Globals();
    std::string text = xml ? g.sXmlDeclaration + g.sXmlDocRoot : g.sSgmlDocHead + "<DOC>";
    text += Heading(f.requestType);
    text += "<STL>" + Escaped(f.title) + "</STL>" + MM();
    // A date that was read back is kept; only a new request gets the current one.
    text += "<DTE>" + (readBack.date.empty() ? vb::DateText() : readBack.date) + "</DTE>" + MM();
    text += ReportedFrom(f, readBack) + ToBlock() + FromBlock(f);
    text += "<PRT>" + Subpart("1.1   DESCRIPTION", f.description) + SecondSubpart(f);
    // Both parts must have been read for the old system information to be repeated. It starts
    // right behind the section number and is still markup, so only the opening is written again
    // and nothing is escaped. In other cases ColSysInfo builds the section, which can show
    // messages and change the fields.
    if (!readBack.reportedFrom.empty() && !readBack.sysInfo.empty())
        return text + "<SPT><TTL>1.3   " + readBack.sysInfo + "</SPT></PRT>" + M() + "</DOC>";
    return text + ColSysInfo(f) + "</PRT>" + M() + "</DOC>";
}

void DisectInfo(const std::string& info, int type, ChangeRequestFields& f,
                const std::function<void(int)>& typeChanged) {
    TraceScope trace(3, "frmSWChange:Sub DisectInfo");
    const Markup text(info);
    // Type 1 stands for an enhancement, whose type is settled already. For others the title tells
    // whether the problem was on this computer or elsewhere, and with neither title the type
    // stays.
    if (type != 1) {
        if (text.HasExactly("LOCAL SYSTEM INFORMATION</TTL>")) ChooseType(f, kProblemHere, typeChanged);
        else if (text.HasExactly("REMOTE SYSTEM INFORMATION</TTL>")) ChooseType(f, kProblemElsewhere, typeChanged);
    }
    // Set in each case, to "Unknown" if no system line is recognized, while the fields below keep
    // their values when their line is missing.
    f.os = OsOfLine(text);
    if (std::optional<std::string> version = text.Item("Quillmark Version:")) f.version = Decoded(*version);
    if (std::optional<std::string> kind = text.Between("Quillmark is installed on a ", "</LST>")) {
        // Drops the closing point and then cuts at the first blank: "Workstation computer."
        // becomes "Workstation". An empty text is guarded because its size less one would wrap
        // around.
        std::string word = kind->substr(0, kind->empty() ? 0 : kind->size() - 1);
        word = word.substr(0, word.find(' '));
        // A word outside this list leaves the installation as it was.
        for (const char* known : {"Local", "Network", "Workstation"})
            if (word == known) f.installation = word;
    }
    if (std::optional<std::string> folder = text.Item("Default Working Directory is")) {
        // The folder is written in quotes, so a line without them is not taken over.
        if (folder->find('"') == std::string::npos) return;
        std::string bare;
        for (const char c : *folder)
            if (c != '"') bare += c;
        // Decoded after the quotes are gone, which undoes the escaping done by ColSysInfo.
        f.defaultDir = Decoded(bare);
    }
}

void Read1620(const std::string& text, ChangeRequestFields& f, ChangeRequestReadBack& readBack,
              const std::function<void(int)>& typeChanged) {
    TraceScope trace(3, "frmSWChange:Sub Read1620");
    const Markup doc(text);
    // The first office found in the text sets the category, 1 to 4, so the order of this list
    // decides when several occur.
    const std::string offices[] = {SupportValue("Office1"), SupportValue("Office2"), SupportValue("Office3"),
                                   SupportValue("Office")};
    for (int i = 0; i < 4; ++i) {
        // An empty office would be found in any text and has to be skipped.
        if (offices[i].empty() || doc.Find(offices[i]) == std::string::npos) continue;
        f.category = i + 1;
        break;
    }
    // The heading may stand in either of two tags, and the matching end tag is kept for the search
    // for the origin line below.
    const bool hl3 = doc.Find("<HL3>") != std::string::npos;
    const char* endTag = hl3 ? "</HL3>" : "</HDR>";
    std::optional<std::string> heading = hl3 ? doc.Between("<HL3>", "</HL3>") : doc.Between("<HDR>", "</HDR>");
    const bool enhancement = heading && *heading == "<HL4>Enhancement Request</HL4>";
    // A problem counts as one on this computer at first. DisectInfo may correct that later, so the
    // callback can run twice in one reading.
    if (heading) ChooseType(f, enhancement ? kEnhancement : kProblemHere, typeChanged);
    if (std::optional<std::string> date = doc.Between("<DTE>", "</DTE>")) readBack.date = *date;
    readBack.reportedFrom.clear();
    // Searched from the end of the heading, because the heading holds an HL4 of its own that would
    // otherwise be taken for the origin line.
    if (const std::size_t end = doc.Find(endTag); heading && end != std::string::npos)
        readBack.reportedFrom = doc.Between("<HL4>", "</HL4>", end).value_or("");
    if (std::optional<std::string> title = doc.Between("<STL>", "</STL>")) f.title = Decoded(*title);
    ReadSubpartText(doc, "DESCRIPTION</TTL>", f.description, false);
    // Depends on the type chosen from the heading above. The field of the other type is not
    // touched.
    if (f.requestType == kEnhancement) ReadSubpartText(doc, "RECOMMENDATION</TTL>", f.recommendation, true);
    else ReadSubpartText(doc, "STEPS TO RECREATE</TTL>", f.steps, true);
    readBack.sysInfo.clear();
    const std::size_t p = doc.Find("<TTL>1.3");
    const std::size_t q = p == std::string::npos ? std::string::npos : doc.Find("</SPT>", p);
    // Needs at least one character between the section number and the end of the section,
    // otherwise the system information stays empty.
    if (p != std::string::npos && q != std::string::npos && p + kSysInfoTagLength < q)
        readBack.sysInfo = textutil::TrimBlanks(text.substr(p + kSysInfoTagLength, q - p - kSysInfoTagLength));
    DisectInfo(readBack.sysInfo, enhancement ? 1 : 2, f, typeChanged);
}

// The extension is compared without regard to case: "Roof.TPL" stays as it is and " Roof " becomes
// "Roof.tpl". An empty title gives just ".tpl".
std::string ChangeRequestFileName(const std::string& title) {
    const std::string name = textutil::TrimBlanks(title);
    const bool hasExtension = name.size() >= 4 && win::LowerCase(name.substr(name.size() - 4)) == ".tpl";
    return hasExtension ? name : name + ".tpl";
}

std::string ChangeRequestBackupName(const std::string& fileName) {
    // Replaces the last three characters, so "Roof.tpl" becomes "Roof.BAK". The point is kept from
    // the name and not added, and a name of fewer than three characters gives "BAK" alone.
    return fileName.substr(0, fileName.size() < 3 ? 0 : fileName.size() - 3) + "BAK";
}

// Returns the null character when the title holds none of the listed ones, so the result can be
// tested as a condition.
char IllegalTitleChar(const std::string& title) {
    for (const char* c = kIllegalTitleChars; *c != '\0'; ++c)
        if (title.find(*c) != std::string::npos) return *c;
    return '\0';
}

std::string CommentArchiveFolder() {
    const std::string templates = Lib::GetOthDocTemplateDir(Lib::GetDefWDir());
    // The last seven characters of the template folder are exchanged for the archive's name, so
    // the result depends on how that path ends. A shorter path gives an empty string.
    if (templates.size() < 7) return {};
    return templates.substr(0, templates.size() - 7) + "Comment Archive";
}

bool WriteChangeRequest(const std::string& path, const std::string& text) {
    TraceScope trace(3, "frmSWChange:Function WriteChangeRequest");
    if (Lib::ExistsFile(path)) {
        const std::string backup =
            Lib::CreatePathName(Lib::GetFolderFromPath(path), ChangeRequestBackupName(win::LeafName(path)));
        // The backup is made before anything is written, and if it fails the existing document
        // stays as it is. An older backup of the same name is overwritten.
        if (!win::CopyFile(path.c_str(), backup.c_str(), false)) return false;
    }
    win::AtomicWriter writer(path);
    // Commit is reached only if opening and writing both succeeded, so a failed write is never
    // committed.
    return writer.IsOpen() && writer.Write(text + "\r\n") && writer.Commit();
}

}  // namespace Support
