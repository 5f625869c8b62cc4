#pragma once
// The update of the agencies' reference list from the maker's web host: a newer date
// file, the user's consent, the archive downloaded and its list installed in place of
// the old one.
#include <functional>
#include <string>

#include "editor/core/library_bindings.h"
#include "editor/shell/web_addresses.h"
#include "libs/abi/QMExtend.h"

namespace editor::shell {

// The two functions of the outside library that the update uses, bound on first use.
class CQMExtendCalls {
public:
    explicit CQMExtendCalls(const LibraryBinding& lib) : lib_(lib) {}
    virtual ~CQMExtendCalls() = default;
    virtual int DownloadURLToFileDialog(const char* url, const char* file);
    virtual int ExtractZipFile(const char* archive, const char* folder, int flag);

private:
    const LibraryBinding& lib_;
    BoundFunction<&::DownloadURLToFileDialog> download_{"DownloadURLToFileDialog"};
    BoundFunction<&::ExtractZipFile> extract_{"ExtractZipFile"};
};

// The question "Download Newer ORXL?": win::IDYES or IDNO; `dontAsk` set when the user
// ticked "Don't ask again".
using OrxlQuestion = std::function<int(bool& dontAsk)>;

// True when a new list was installed at the path. The archive is extracted into a
// folder of its own beside the list, and only its member "orxl.ref" replaces the list,
// by a rename; the old list is kept as "orxlOld.ref".
bool CheckOrxlUpdate(const std::string& listPath, CQMExtendCalls& extend, EditorOptions& options,
                     const WebAddresses& addresses, const OrxlQuestion& ask);

}  // namespace editor::shell
