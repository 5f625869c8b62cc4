/*
 * Builds the information file of a backup, a BACKUP element followed by one META line for each
 * value, and writes it to disk. CreateBckDatFile forms the path from name and type, asks before
 * overwriting if told to, reads the clock and passes the time to BackupInfoText, whose text it
 * writes. It returns the path on success and an empty string both when the user declines and when
 * writing fails, so a caller cannot tell these two apart.
 */
#include "explorer/backup/BackupInfoFile.h"

#include <cstdio>

#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/TraceScope.h"
#include "platform/clock.h"
#include "platform/file_io.h"
#include "platform/ui.h"
#include "platform/vb_datetime.h"
#include "platform/vb_error.h"

namespace Backup {

namespace {

std::string YesNo(bool yes) { return yes ? "Yes" : "No"; }

// Month and day without leading zeros, the year in two digits: 3/7/11.
std::string DateText(const win::SYSTEMTIME& now) {
    const std::string sep = vb::DateSeparator();
    char year[8];
    // The remainder gives the last two digits and the format pads them: 2005 gives 5 and is
    // written "05".
    std::snprintf(year, sizeof year, "%02d", now.wYear % 100);
    return std::to_string(now.wMonth) + sep + std::to_string(now.wDay) + sep + year;
}

// Only OK counts as consent; any other way of closing the box keeps the old file.
bool AskOverwrite(const std::string& path) {
    return ui::ShowMessage(
               "Backup file " + path + " already exists, and will be overwritten.  Select 'OK' to continue.",
               "Overwrite Existing Backup File", win::MB_OKCANCEL) == win::IDOK;
}

}  // namespace

std::string Meta(const std::string& key, const std::string& value) {
    std::string flat = value;
    // Each line-break character becomes one space, so "A\r\nB" is written with two spaces and the
    // element stays on one line.
    for (char& c : flat)
        if (c == '\r' || c == '\n') c = ' ';
    return "    <META NAME=\"" + key + "\" DATA=\"" + flat + "\"/>\r\n";
}

// Count is the number of the current disk, and LastDisk is the reverse of moreDisks: disk 2 with
// more to follow gives Count "2" and LastDisk "No". The time is a parameter, so date and time come
// from the same reading.
std::string BackupInfoText(const BackupInfo& info, const win::SYSTEMTIME& now) {
    const bool mf = info.masterFormat != 0;
    return "<BACKUP NAME=\"" + info.name + "\"/>\r\n" + Meta("Name", info.name) + Meta("Type", info.type) +
           Meta("Title", info.title) + Meta("Size", std::to_string(info.size)) +
           Meta("SubType", std::to_string(info.subType)) + Meta("Format", info.normal ? "Normal" : "Zip") +
           Meta("Removable", YesNo(info.removable)) + Meta("Count", std::to_string(info.disk)) +
           Meta("LastDisk", YesNo(!info.moreDisks)) + Meta("Date", DateText(now)) +
           Meta("Time", vb::LongTimeText(now)) + Meta("Software", Startup::AppTitle()) +
           Meta("Version",
                Startup::VersionText(Startup::kVersionMajor, Startup::kVersionMinor, Startup::kVersionRevision)) +
           Meta("MasterFormat 2004", YesNo(mf)) + Meta("MasterFormat 2010", YesNo(mf));
}

std::string CreateBckDatFile(const BackupInfo& info, const std::string& folder, bool prompt) {
    DebugTrace::TraceScope trace(3, "frmBackup:Function CreateBckDatFile");
    const std::string path = Lib::WithTrailingBackslash(folder) + GetBackFileName(info.name, info.type);
    try {
        // The question appears only if the file exists and prompt is set; without prompt an
        // existing file is replaced unasked.
        if (Lib::ExistsFile(path) && prompt && !AskOverwrite(path)) return {};
        win::SYSTEMTIME now{};
        win::GetLocalTime(&now);
        // The new text replaces an old file in one step, so a failure leaves it whole.
        if (!win::ReplaceFileBytes(path, BackupInfoText(info, now))) throw vb::Error(75, "Path/File access error");
        return path;
    } catch (const vb::Error& error) {
        // A failed write is thrown as error 75 above and ends here like any other vb::Error: it is
        // stored, reported by MyErr and answered with an empty path.
        vb::Err().SetFrom(error);
        Lib::MyErr(" while attempting to write temporary backup data file");
        return {};
    }
}

}  // namespace Backup
