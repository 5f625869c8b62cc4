/*
 * Turns the raw bytes of the print, printer and job records into a string of labelled, bracketed
 * entries. Constant tables hold each entry's label, byte offset and size, and one loop walks a
 * table from top to bottom, so the order of the rows fixes the order of the output. The job record
 * takes a separate path, because its cycles repeat and their labels carry an index. The records
 * are only read, and each dump returns a new string.
 */
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"

#include <array>
#include <cstring>
#include <span>

namespace ExternalPrograms_Quillmark {

namespace {

enum class Form { Text, Int16, Int32 };

// One entry of a dump: the member's place in the record and, for a padded entry, its width.
struct Member {
    const char* label;  // ends in "[" (plain entry) or "= " (padded entry)
    Form form;
    std::size_t offset;
    std::size_t size;  // of a text member
    // Zero marks a plain entry, so rows that leave the width out get no padding. A nonzero width
    // counts the two brackets as well as the value.
    std::size_t width = 0;
};

std::string Rendering(const char* record, const Member& m) {
    // Copies the whole field without stopping at a zero byte, so bytes stored behind a terminator
    // appear in the dump too.
    if (m.form == Form::Text) return std::string(record + m.offset, m.size);
    if (m.form == Form::Int16) {
        std::int16_t v;
        // Copying the bytes works at any offset; reading through a cast pointer would need the
        // member to be aligned for the integer.
        std::memcpy(&v, record + m.offset, sizeof v);
        return std::to_string(v);
    }
    std::int32_t v;
    std::memcpy(&v, record + m.offset, sizeof v);
    return std::to_string(v);
}

std::string Dump(const void* record, std::span<const Member> members) {
    std::string text;
    for (const Member& m : members) {
        std::string shown = Rendering(static_cast<const char*>(record), m);
        text += m.label;
        // With 2 stored, HdrLine (width 0) gives "[2]" and two blanks, its opening bracket coming
        // from the label. FtrLine (width 4) has both brackets added here, is padded to four
        // characters and then gets the two blanks, so three follow.
        text += m.width == 0 ? shown + "]  " : PadToWidth("[" + shown + "]", m.width) + "  ";
    }
    return text;
}

#define QM_TEXT(R, member) Form::Text, offsetof(R, member), sizeof(R::member)
// Expects a member of two or four bytes, since any size but two is read as four. The closing 0
// fills the text size, so a number written after the macro in a row becomes the width.
#define QM_INT(R, member) (sizeof(R::member) == 2 ? Form::Int16 : Form::Int32), offsetof(R, member), 0

// The count must match the rows: a spare element would have a null label, which Dump cannot
// append. The last row sets its size by hand, so one byte of sReserved is shown.
constexpr std::array<Member, 25> kFormat{{
    {"Format.SizeOf = ", QM_INT(PrintFormat, SizeOf), 6},
    {"Format.Version = [", QM_TEXT(PrintFormat, Version)},
    {"Format.ShortName = [", QM_TEXT(PrintFormat, ShortName)},
    {"Format.Title = [", QM_TEXT(PrintFormat, Title)},
    {"Format.Contract = [", QM_TEXT(PrintFormat, Contract)},
    {"Format.DVXDisc = [", QM_TEXT(PrintFormat, DVXDisc)},
    {"Format.path = [", QM_TEXT(PrintFormat, path)},
    {"Format.Header1 = [", QM_TEXT(PrintFormat, Header1)},
    {"Format.Header2 = [", QM_TEXT(PrintFormat, Header2)},
    {"Format.Footer1 = [", QM_TEXT(PrintFormat, Footer1)},
    {"Format.Footer2 = [", QM_TEXT(PrintFormat, Footer2)},
    {"Format.HdrLine = [", QM_INT(PrintFormat, HdrLine)},
    {"Format.FtrLine = ", QM_INT(PrintFormat, FtrLine), 4},
    {"Format.PgStart = [", QM_INT(PrintFormat, PgStart)},
    {"Format.AllPages = ", QM_INT(PrintFormat, AllPages), 4},
    {"Format.From = [", QM_INT(PrintFormat, From)},
    {"Format.To = [", QM_INT(PrintFormat, To)},
    {"Format.copies = [", QM_INT(PrintFormat, copies)},
    {"Format.Type = [", QM_INT(PrintFormat, Type)},
    {"Format.Option = ", QM_INT(PrintFormat, Option), 12},
    {"Format.Format = ", QM_INT(PrintFormat, Format), 12},
    {"Format.Status = [", QM_TEXT(PrintFormat, Status)},
    {"Format.iTableFontInc = [", QM_INT(PrintFormat, iTableFontInc)},
    {"Format.Name = [", QM_TEXT(PrintFormat, Name)},
    {"Format.sReserved = [", Form::Text, offsetof(PrintFormat, sReserved), 1},
}};

// The printer members are named one by one so that both orders below share a single label and
// offset for each.
constexpr Member kDevice{"info.Device = [", QM_TEXT(PrinterInfo, Device)};
constexpr Member kDriver{"info.Driver = [", QM_TEXT(PrinterInfo, Driver)};
constexpr Member kPort{"info.Port = [", QM_TEXT(PrinterInfo, Port)};
constexpr Member kHandle{"info.Handle = [", QM_INT(PrinterInfo, Handle)};
constexpr Member kSettings{"info.Settings = [", QM_INT(PrinterInfo, Settings)};
constexpr Member kStatus{"info.Status = [", QM_INT(PrinterInfo, Status)};
constexpr std::array<Member, 6> kInfo{kDevice, kDriver, kPort, kHandle, kSettings, kStatus};
constexpr std::array<Member, 6> kInfoHandleFirst{kDevice, kDriver, kHandle, kPort, kSettings, kStatus};

// The job-cycle members in the order the dump shows them, not the order the record holds.
struct CycleMember {
    const char* name;
    // Counted from the start of one JobCycle, not from the start of the job record.
    std::size_t offset;
    std::size_t size;
};
constexpr std::array<CycleMember, 6> kCycle{{
    {"date_delvd", offsetof(JobCycle, date_delvd), sizeof(JobCycle::date_delvd)},
    {"date_due", offsetof(JobCycle, date_due), sizeof(JobCycle::date_due)},
    {"date_recvd", offsetof(JobCycle, date_recvd), sizeof(JobCycle::date_recvd)},
    {"hours", offsetof(JobCycle, hours), sizeof(JobCycle::hours)},
    {"operator", offsetof(JobCycle, operator_), sizeof(JobCycle::operator_)},
    {"pct", offsetof(JobCycle, pct), sizeof(JobCycle::pct)},
}};

#undef QM_TEXT
#undef QM_INT

// The label has to bring the opening bracket, because just the closing one is added here.
void AppendText(std::string& text, const std::string& label, const char* member, std::size_t size) {
    text += label;
    text.append(member, size);
    text += "]  ";
}

}  // namespace

// The size is compared first because the subtraction is unsigned and would wrap for a longer text.
// "[612]" with width 6 gains one blank.
std::string PadToWidth(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string DumpFormatRecord(const PrintFormat& Format) { return Dump(&Format, kFormat); }

std::string DumpPrinterInfo(const PrinterInfo& info) { return Dump(&info, kInfo); }

std::string DumpPrinterInfoHandleFirst(const PrinterInfo& info) { return Dump(&info, kInfoHandleFirst); }

std::string DumpJobInfo(const JobHdrInfo& jobNfo) {
    std::string text;
    AppendText(text, "jobNfo.Title = [", jobNfo.Title, sizeof jobNfo.Title);
    AppendText(text, "jobNfo.Contract = [", jobNfo.Contract, sizeof jobNfo.Contract);
    AppendText(text, "jobNfo.disc = [", jobNfo.disc, sizeof jobNfo.disc);
    // Rev must hold at least five cycles. The index runs from 0 to 4, so the first label is
    // "jobNfo.Rev(0).date_delvd = [" and the loops add 5 x 6 = 30 entries.
    for (int i = 0; i < 5; ++i) {
        const char* cycle = reinterpret_cast<const char*>(&jobNfo.Rev[i]);
        for (const CycleMember& m : kCycle)
            AppendText(text, "jobNfo.Rev(" + std::to_string(i) + ")." + m.name + " = [", cycle + m.offset, m.size);
    }
    AppendText(text, "jobNfo.pSpecifier = [", jobNfo.pSpecifier, sizeof jobNfo.pSpecifier);
    return text;
}

}  // namespace ExternalPrograms_Quillmark
