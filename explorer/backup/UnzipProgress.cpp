/*
 * Shows each unzipped item and pumps events. The handler holds both arguments by reference, so
 * they must outlive it, and a Cancel taken in during one call is acted on at the next.
 */
#include "explorer/backup/UnzipProgress.h"

#include <cstdint>
#include <string>

#include "platform/ui.h"

namespace Backup {

void FollowUnzip(Session& session, win::zip::UnzipControl& unzip) {
    unzip.onProgress = [&session, &unzip](const std::string& item, std::int16_t) -> std::int16_t {
        if (session.bCancel && (unzip.GetShort(win::zip::UnzipControl::UnZipSubOptions) & 2) != 0) {
            ui::ShowMessage("Restore operation cancelled by request.", "Restore Cancelled",
                            win::MB_OK | win::MB_ICONEXCLAMATION);
            return -1;
        }
        session.Status(item);
        session.Pump();
        return 0;
    };
}

}  // namespace Backup
