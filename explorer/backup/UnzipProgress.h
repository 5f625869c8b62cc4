#pragma once
// How a restore follows the unzipping of an archive: each item in the status line, window
// events let through, and Cancel stopping it where the unzip allows a stop.
#include "explorer/backup/BackupSession.h"
#include "platform/zip.h"

namespace Backup {

// Sets the unzip's progress handler for the session.
void FollowUnzip(Session& session, win::zip::UnzipControl& unzip);

}  // namespace Backup
