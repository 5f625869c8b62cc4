/*
 * Builds and reads the disk label through one entry point, which picks the direction by whether
 * the label passed in is empty. Building checks its inputs before it sets the label. Parsing works
 * on fixed positions and hands out its results only after the whole label has been accepted. A
 * caller that reuses a string must therefore clear it first to get a new label.
 */
#include "explorer/backup/BackupLabel.h"

#include <cctype>
#include <cstdio>

#include "explorer/base/TraceScope.h"
#include "platform/cp1252.h"
#include "platform/vb_error.h"

namespace Backup {

namespace {

constexpr std::size_t kNameWidth = 8;
constexpr std::size_t kLabelLength = 11;

bool IsTypeLetter(const std::string& type) {
    // The length test is needed because find reports an empty string, or a run such as "JM", as
    // present.
    return type.size() == 1 && std::string("JMTS").find(type) != std::string::npos;
}

bool AllDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string TrimBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool Build(std::string& label, const std::string& name, const std::string& type, std::int16_t disk, bool more) {
    if (name.empty() || disk < 1 || disk > 99) return false;
    // No partial label: a name that does not fit stops the step that asked for it.
    if (name.size() > kNameWidth) throw vb::Error(5, "Invalid procedure call or argument");
    std::string number;
    if (disk == 1) {
        if (!IsTypeLetter(type)) return false;
        number = type + "1";
    } else {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02d", disk);
        number = digits;
    }
    // "ABC" of type "J" with more disks to come gives "ABC     J1N"; its disk 2, when last, gives
    // "ABC     02Y".
    label = win::FoldCase(name) + std::string(kNameWidth - name.size(), ' ') + number + (more ? "N" : "Y");
    return true;
}

// The disk number of a label, setting the type on disk 1; 0 when it names no disk, -1 when
// it is no backup label at all.
int DiskOf(const std::string& label, const std::string& namePart, std::string& type) {
    // Two digits mean a label without a type letter, so type keeps what the caller gave. "00"
    // yields 0 and is turned down by Parse.
    if (AllDigits(label.substr(8, 2))) return std::stoi(label.substr(8, 2));
    if (!AllDigits(label.substr(9, 1))) return -1;
    if (label[9] != '1') return 0;
    const std::string letter = label.substr(8, 1);
    if (!IsTypeLetter(letter)) return 0;
    // The letters S and T count only together with the fixed names that such backups carry.
    if (letter == "S" && namePart != "SUPP") return 0;
    if (letter == "T" && namePart != "SECTION") return 0;
    type = letter;
    return 1;
}

bool Parse(const std::string& label, std::string& name, std::string& type, std::int16_t& disk, bool& more) {
    if (label.size() != kLabelLength) return false;
    const std::string namePart = TrimBlanks(label.substr(0, kNameWidth));
    std::string letter = type;
    const int number = DiskOf(label, namePart, letter);
    if (number <= 0) return false;
    if (label[10] != 'N' && label[10] != 'Y') return false;
    more = label[10] == 'N';
    name = namePart;
    type = letter;
    disk = static_cast<std::int16_t>(number);
    return true;
}

}  // namespace

bool QMBLabelInfo(std::string& label, std::string& name, std::string& type, std::int16_t& disk, bool& more) {
    DebugTrace::TraceScope trace(3, "frmBackup:Function QMBLabelInfo");
    if (label.empty()) return Build(label, name, type, disk, more);
    return Parse(label, name, type, disk, more);
}

}  // namespace Backup
