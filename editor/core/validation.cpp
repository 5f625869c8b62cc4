/*
 * Checks a tagged document for structural errors and collects the findings as a small tagged log.
 * Validate builds one ValidationRun, prints the log's head into it, then walks the entry list once
 * and passes the entries it does not skip through the heading, reference, table and nesting
 * checks, in that order. The heading check goes first because it sets the part or subpart that the
 * other checks name through Location. The log grows in memory and is written to disk at the end if
 * there was a finding; a run without findings deletes the log file instead.
 */
#include <cctype>
#include <cstdio>
#include <ctime>

#include "editor/core/main_frame_values.h"
#include "editor/core/sgml_buffer.h"
#include "platform/file_io.h"
#include "platform/files.h"

namespace editor {

namespace {

// Returns the text between an element's two markers, without inner markers or the text of deleted
// elements, cut at max bytes. Both ends are found by searching the buffer for the marker strings,
// so an element with no partner, a marker that is not found or an end before its begin gives an
// empty string.
std::string ContentText(const TSGMLBuffer& buffer, const StackEntry* e, std::size_t max) {
    if (e->mate == nullptr) return {};
    std::string_view text = buffer.View();
    std::size_t from = text.find(e->GetMarker());
    std::size_t to = text.find(e->mate->GetMarker());
    if (from == std::string_view::npos || to == std::string_view::npos || to < from) return {};
    std::string out;
    int deleted = 0;
    for (std::size_t i = from + kMarkerLength; i < to && out.size() < max;) {
        if (buffer.IsMarkerAt(static_cast<int>(i))) {
            const StackEntry* inner = buffer.EntryAt(static_cast<int>(i));
            // Counts the deleted elements open here: over a deleted begin, "ab" and its deleted
            // end the count goes 0, 1, 0, and "ab" is left out. A plain flag would be cleared by
            // the inner end of nested deletions.
            if (inner != nullptr && inner->IsDeleted()) deleted += inner->IsBegin() ? 1 : -1;
            i += kMarkerLength;
            continue;
        }
        if (deleted <= 0) out += text[i];
        ++i;
    }
    return out;
}

// The format must take an int first and a string second, as "%d Part%s" does. Text beyond 199
// characters is cut.
std::string Printf(const char* format, int a, const char* b) {
    char text[200];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// One run of the validation: the log text and the location state.
class ValidationRun {
public:
    ValidationRun(TSGMLBuffer& buffer, bool xml, bool hex14, int style)
        : buffer_(buffer), hex14_(xml && hex14), style_(style) {}

    void Print(std::string text) {
        // The limit applies to the text of one call, not to the whole log; a longer text is added
        // unconverted.
        if (hex14_ && text.size() <= 600) {
            std::string converted;
            for (char c : text) converted += c == kLineBreak ? std::string("<BRK/>") : std::string(1, c);
            text = converted;
        }
        log += text;
    }

    // Writes the location line first, so that the finding stands under its part or subpart, and
    // clears valid, which makes Validate keep the log.
    void Finding(const std::string& line) {
        WriteLocationLine();
        Print("<LST>" + line + "\x14</LST>\r\n");
        valid = false;
    }

    std::string Location() const {
        std::size_t eq = current.find('=');
        if (eq == std::string::npos) return "Subpart unknown";
        std::size_t close = current.find(']', eq);
        return (currentIsPart ? "Part: " : "Subpart: ") + current.substr(eq + 1, close - eq - 1);
    }

    // Takes what stands between "=" and the next "]": in "[X=4]" they are at 2 and 4, so one
    // character from index 3, "4". Without a "]" the rest of the tag is taken.
    std::string Number() const {
        std::size_t eq = current.find('=');
        if (eq == std::string::npos) return {};
        return current.substr(eq + 1, current.find(']', eq) - eq - 1);
    }

    // Runs before each finding but writes a titled line once per part or subpart. A finding that
    // comes before the title gets the unknown-title line; if the title is read later, the next
    // finding still writes the titled line.
    void WriteLocationLine() {
        if (heading == 1) return;
        if (!title.empty()) {
            std::string text = title;
            if (!currentIsPart) {
                text = style_ <= 1 ? "Subpart: " + title : "Subpart: " + Number() + "   " + title;
            }
            Print("<TXT>\x14" + text + "\x14\x14</TXT>\r\n");
            heading = 1;
        } else if (heading == 0) {
            Print(std::string("<TXT>\x14") + (currentIsPart ? "Part:" : "Subpart:") + " " + Number() +
                  " <Unknown Title>\x14\x14</TXT>\r\n");
            heading = 2;
        }
    }

    // Called when the next part or subpart tag arrives, before the state moves on, so the finding
    // carries the location of the element that lacks the title.
    void ReportMissingTitle() {
        if (pending.empty()) return;
        Finding(Location() + " - Rules Violation: " + pending + " has no title (TTL tags missing).");
        pending.clear();
    }

    // In "PART 12   Name" p starts at 5, the digits take it to 7, the blanks fill 7 to 9 and "N"
    // at 10 passes. A fourth blank, or nothing after the blanks, fails. Subpart titles are checked
    // in numbering style 1 only, and their numbers may hold dots.
    void CheckTitleFormat(const std::string& text) {
        if (!currentIsPart && style_ != 1) return;
        std::size_t p = 0;
        bool ok = true;
        if (currentIsPart) {
            ok = text.compare(0, 5, "PART ") == 0;
            p = 5;
        }
        if (ok) ok = p < text.size() && (std::isdigit(static_cast<unsigned char>(text[p])) || text[p] == '#');
        if (ok) {
            ++p;
            while (p < text.size() &&
                   (std::isdigit(static_cast<unsigned char>(text[p])) || (!currentIsPart && text[p] == '.'))) {
                ++p;
            }
            ok = text.compare(p, 3, "   ") == 0 && p + 3 < text.size() &&
                 !std::isspace(static_cast<unsigned char>(text[p + 3]));
        }
        if (ok) return;
        Finding(Location() + (currentIsPart ? " - Rules Violation: Part TTL tags must contain \"PART \", followed "
                                              "by the part number, 3 spaces, and then the title."
                                            : " - Rules Violation: Subpart TTL tags must contain subpart number, "
                                              "3 spaces, and then the title."));
    }

    // TTL, PRT, SPT and STL: the titles and the nesting of parts and subparts.
    void CheckHeading(const StackEntry& e, const std::string& name) {
        if (name == "TTL" && e.IsBegin()) {
            pending.clear();
            // Stored before its form is checked, so a finding about the title already stands under
            // it.
            title = ContentText(buffer_, &e, 320);
            CheckTitleFormat(title);
        } else if (name == "PRT" || name == "SPT") {
            ReportMissingTitle();
            if (e.IsBegin()) {
                heading = 0;
                title.clear();
                pending = name == "PRT" ? "Part" : "Subpart";
                current = e.FormatTag(true);
                currentIsPart = name == "PRT";
                // The increment is reached for SPT only; the seventh open level is the first one
                // reported.
                if (name == "SPT" && ++depth_ > 6) {
                    Finding(Location() + (style_ <= 1
                                              ? " - Rules Violation: Subpart is nested too deeply. Subpart number "
                                                "will be truncated during printing."
                                              : " - Rules Violation: Subpart is nested too deeply. Subpart numbers "
                                                "and margins may be incorrect."));
                }
            } else if (name == "PRT") {
                // Parts are counted at their end tags, for CheckSectionContent.
                ++parts_;
            } else if (depth_ > 0) {
                --depth_;
            }
        } else if (name == "STL") {
            titleSeen_ = true;
        }
    }

    // REF and the ORG, RID and RTL elements inside it: an organisation, and as many
    // identifiers as titles.
    void CheckReference(const StackEntry& e, const std::string& name) {
        if (name == "REF") {
            if (e.IsBegin()) {
                // org_ points into the buffer's own list, so the entries must stay in place while
                // the run lasts.
                org_ = nullptr;
                // The counts start again with each reference and are judged at its end tag: two
                // RID and one RTL leave 2 and 1, which is a finding.
                orgs_ = rids_ = rtls_ = 0;
            } else if (orgs_ == 0 || rids_ != rtls_) {
                if (orgs_ == 0) {
                    Finding(Location() + " - Rules Violation: Reference has no Organization ('ORG' tags missing).");
                }
                if (rids_ != rtls_) {
                    std::string orgText = org_ != nullptr ? ContentText(buffer_, org_, 200) : "";
                    char text[600];
                    std::snprintf(text, sizeof text,
                                  "%s - Rules Violation: Reference \"%s\" Unequal numbers of Reference "
                                  "Identifiers (%d) and Reference Titles (%d).",
                                  Location().c_str(), orgText.c_str(), rids_, rtls_);
                    Finding(text);
                }
            }
        } else if (e.IsBegin() && (name == "ORG" || name == "RID" || name == "RTL")) {
            if (name == "ORG") {
                ++orgs_;
                org_ = &e;
            }
            rids_ += name == "RID";
            rtls_ += name == "RTL";
        }
    }

    // The element in its parent's content model, with a parent, a partner, and its end
    // inside its parent; `noted` names the element the findings are in.
    void CheckNesting(StackEntry& e, const std::string& name, const std::string& noted) {
        StackEntry* visible = e.GetVisibleParent();
        if (visible != nullptr) {
            // The content model asked is that of the visible parent; a transparent element is not
            // held to it.
            if (!e.IsTransparent() && !visible->tagDef->AllowsChild(name)) {
                Finding(Location() + " - Rules Violation: '" + visible->tagDef->Name() + "' Cannot Contain '" + name +
                        "'.");
            }
        } else if (e.IsBegin() && name != "SEC" && name != "DOC" && name != "OTH") {
            Finding(Location() + " - Orphan Tag: '" + name + "' Has No Parent In " + noted);
        }
        if (e.mate == nullptr && !e.IsEmptyTag()) {
            Finding(Location() +
                    (e.IsBegin() ? " - Incomplete Tagging: Begin Tag '" : " - Incomplete Tagging: End Tag '") + name +
                    (e.IsBegin() ? "' Has No End In " : "' Has No Begin In ") + noted);
        }
        if (e.IsBegin() && e.parent != nullptr && !e.IsEmptyTag()) {
            // Walks towards the element's own end. Meeting the parent's end first means that the
            // two cross, as in A begin, B begin, A end, B end. An element without an end can run
            // into its parent's end as well and then gets this finding besides the incomplete one.
            for (StackEntry* f = e.next; f != nullptr && f != e.mate; f = f->next) {
                if (f != e.parent->mate) continue;
                if (f->IsDeleted() == e.IsDeleted()) {
                    Finding(Location() + " - Interlinked Tags: '" + name + "' Is Contained In '" +
                            e.parent->tagDef->Name() + "' and '/" + name + "' Is Not.");
                }
                break;
            }
        }
    }

    // A section file holds three parts (but those named 00... and 01...) and a section title.
    void CheckSectionContent(const std::string& docPath) {
        std::size_t slash = docPath.rfind('\\');
        std::string file = slash == std::string::npos ? docPath : docPath.substr(slash + 1);
        const bool partsOk = parts_ == 3 || file.compare(0, 2, "00") == 0 || file.compare(0, 2, "01") == 0;
        if (partsOk && titleSeen_) return;
        // These lines concern the whole file, so they go through Print without a location line,
        // and valid has to be cleared here.
        Print("<TXT>\x14Section File Content Errors:\x14\x14</TXT>");
        if (!partsOk)
            Print(Printf("<LST>%d Part%s found instead of 3.\x14</LST>", parts_, parts_ == 1 ? " was" : "s were"));
        if (!titleSeen_) Print("<LST>No Section Title Found In File.\x14</LST>");
        valid = false;
    }

    TSGMLBuffer& buffer_;
    std::string log;
    bool valid = true;
    // The begin tag of the newest PRT or SPT as text; Location and Number cut the number out of
    // it.
    std::string current;
    bool currentIsPart = false;
    std::string title;
    // "Part" or "Subpart" while that element waits for its title, otherwise empty.
    std::string pending;
    // 0 while nothing is written for the current part or subpart, 1 after its titled line, 2 after
    // the unknown-title line.
    int heading = 0;

private:
    bool hex14_;
    int style_;
    int parts_ = 0, depth_ = 0;
    bool titleSeen_ = false;
    const StackEntry* org_ = nullptr;
    int orgs_ = 0, rids_ = 0, rtls_ = 0;
};

// The log's head: the document element, the document's path and the time of the run.
void PrintLogHead(ValidationRun& run, const MainFrameValues& frame, const std::string& docPath) {
    if (frame.options.useXmlFormat != 0) {
        run.Print(
            "<?xml version=\"1.0\" encoding=\"windows-1252\"?><DOC "
            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xsi:noNamespaceSchemaLocation=\"" +
            frame.options.schemaAddress + "quillmarkDOC.xsd\">\x14\r\n");
    } else {
        run.Print("<!DOCTYPE DOC SYSTEM \"DOCUMENT.INI\"><DOC>\x14\r\n");
    }
    run.Print("<TXT>" + std::string(70, '=') + "\x14\r\n");
    run.Print("Validating " + docPath + "\x14\r\n");
    std::time_t now = std::time(nullptr);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%a %b %d %H:%M:%S %Y", std::localtime(&now));
    run.Print(std::string("Date and Time: ") + stamp + "</TXT>\r\n\x14\x14\r\n");
}

}  // namespace

// Answers 1 for a valid document, 0 when the findings were written to logPath and -1 when the log
// may not or could not be written. A list of fewer than two entries counts as valid.
int TSGMLBuffer::Validate(const std::string& logPath, const std::string& docPath) {
    // Used when there is no main frame; it must live as long as the reference below.
    const MainFrameValues defaults;
    const MainFrameValues& frame = MainFrame() != nullptr ? *MainFrame() : defaults;
    const bool xml = frame.options.useXmlFormat != 0;
    ValidationRun run(*this, xml, frame.options.convertHex14ForXml != 0, NumberingStyle());
    PrintLogHead(run, frame, docPath);
    if (!win::MayWrite(logPath)) return -1;
    if (Head() == nullptr || Head()->next == nullptr) {
        win::DeleteFile(logPath.c_str());
        return 1;
    }
    std::string noted;
    for (StackEntry* e = Head(); e != nullptr; e = e->next) {
        // The null test has to come before the name is read through tagDef.
        if ((e->state & kInsideDel) != 0 || e->tagDef == nullptr) continue;
        const std::string name = e->tagDef->Name();
        // A begin tag makes its element the one that findings are "in"; an end tag goes back to
        // the parent of the element it closes.
        if (e->IsBegin() && !e->IsEmptyTag()) noted = name;
        else if (e->IsEnd() && e->mate != nullptr && e->mate->parent != nullptr)
            noted = e->mate->parent->tagDef->Name();
        run.CheckHeading(*e, name);
        run.CheckReference(*e, name);
        if (e->IsTable() && e->IsBegin()) {
            ValidateTableCells(e, [&run](const std::string& message, int row, int column) {
                // Row 0 and column 2 are logged as row 1 and column 3.
                run.Finding(run.Location() + " - " + message + " in table at row " + std::to_string(row + 1) +
                            ", column " + std::to_string(column + 1) + ".");
            });
        }
        run.CheckNesting(*e, name, noted);
    }
    if (Head()->tagDef != nullptr && Head()->tagDef->Name() == "SEC") run.CheckSectionContent(docPath);
    run.Print("</DOC>");
    if (run.valid) {
        win::DeleteFile(logPath.c_str());
        return 1;
    }
    return win::ReplaceFileBytes(logPath, run.log) ? 0 : -1;
}

}  // namespace editor
