#pragma once
// Fetching from the web: Tools.DownloadFile fetches one address into one file and waits;
// Tools.StartAsynchDownload hands the master-set archive to the download helper in a
// process of its own, in a download folder with room for it, and returns at once. The
// helper's process is kept, so the main window can tell a helper that ended without a
// result from one still downloading.
#include <cstdint>
#include <string>

namespace Tools {

// True when the file was fetched and lies at sFile (a full path). An error is reported
// with " while attempting to download internet file " and the address.
bool DownloadFile(const std::string& sURL, const std::string& sFile);

// Starts the helper on the address (https, no blanks or controls) with bare names for the
// target and the error file (or an empty error name); lSize is the size announced, 0 or
// less when unknown. True when the helper started; "Insufficient Disk Space" when no
// folder has room.
bool StartAsynchDownload(const std::string& sURL, const std::string& sFile, const std::string& sErrFile,
                         std::int32_t lSize, bool bShowProgress);

// The helper's command line: "/progress " when asked, "URL:" and the address, one blank,
// the target's name, and "/" and the error file's name when one is named.
std::string DownloadCommandLine(bool progress, const std::string& url, const std::string& file,
                                const std::string& errFile);

}  // namespace Tools

namespace Support {

enum class HelperState { None, Running, Ended };

// The helper of the last started download: None when none was started (or it was
// forgotten), Running while its process runs, Ended once it has ended.
HelperState DownloadHelperState();

// The address the last started helper was handed.
std::string DownloadHelperAddress();

// Lets go of the helper's process (the download was handled).
void ForgetDownloadHelper();

}  // namespace Support
