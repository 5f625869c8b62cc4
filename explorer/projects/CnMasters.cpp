/*
 * Keeps the list of connected master folders and answers questions about them. A folder enters
 * through Add, either with its three attribute letters already on the path or with letters that
 * GetMasterExtras finds by looking at the folder; they end up as bits in the record's flags.
 * Records and keys sit in two vectors that must stay in step. The lookups in Lib walk the one
 * shared list behind gCnMasters, so they find only what has been added there, and the first match
 * decides.
 */
#include "explorer/projects/CnMasters.h"

#include <cstdio>

#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/ModuleState.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/TracedProperty.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/base/boundary/ExternalPrograms_Windows.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/vb_error.h"
#include "platform/volumes.h"

namespace {

using DebugTrace::TraceScope;
namespace Q = ExternalPrograms_Quillmark;
namespace W = ExternalPrograms_Windows;

// The number Visual Basic raises when a collection already has the key.
constexpr std::int32_t kDuplicateKey = 457;
// ",y,n,y": three pairs of a comma and a letter.
constexpr std::size_t kSuffixLength = 6;

constexpr const char* kRecordClass = "ConnectedMaster";

template <class T>
T Get(const char* field, const T& member) {
    return Projects::TracedGet(kRecordClass, field, member);
}

// T is deduced from `member` alone, since type_identity_t keeps `value` out of the deduction. That
// lets Remove pass a plain nullptr for a collection.
template <class T>
void Let(const char* field, T& member, std::type_identity_t<T> value) {
    Projects::TracedLet(kRecordClass, field, member, std::move(value));
}

// The Flags bits the letters of an attribute suffix say (exactly "y" sets a bit).
std::int16_t FlagsFromSuffix(const std::string& attributes) {
    // Drops the leading comma: ",y,n,y" becomes "y,n,y", with the letters at 0, 2 and 4, which
    // sets kHasSubSec and kReadOnly. The text must have at least five characters, or substr
    // throws; Add checks the length first.
    const std::string letters = attributes.substr(attributes.size() - 5);
    std::int16_t flags = 0;
    if (letters[0] == 'y') flags |= ConnectedMaster::kHasSubSec;
    if (letters[2] == 'y') flags |= ConnectedMaster::kHasAddSec;
    if (letters[4] == 'y') flags |= ConnectedMaster::kReadOnly;
    return flags;
}

// Always two characters, so three calls give the six of kSuffixLength.
const char* Letter(bool set) { return set ? ",y" : ",n"; }

// True when the folder cannot take a file: a CD-ROM drive or a missing root without a
// probe, otherwise a probe file "xyztemp1" that cannot be created (and is removed again).
bool FolderIsReadOnly(const std::string& folder) {
    const auto type = static_cast<win::UINT>(W::GetDriveType_ZZ(Lib::GetDriveFromPath(folder, true)));
    if (type == win::DRIVE_CDROM || type == win::DRIVE_NO_ROOT_DIR) return true;
    const std::string probe = Lib::CreatePathName(folder, "xyztemp1");
    std::FILE* file = win::OpenFile(probe, "wb");
    if (file == nullptr) return true;
    // Closed before the delete, because Windows normally refuses to delete a file that is still
    // open here.
    std::fclose(file);
    win::DeleteFile(probe.c_str());
    return false;
}

using HasSectionFn = decltype(Q::HasSubSec_ZZ)&;

// Shared by the two section checks. `sectionName` is written only when a section was found; with
// an empty folder or a zero result the caller's text stays as it was.
bool HasSection(HasSectionFn has, const std::string& folder, std::string& sectionName) {
    if (folder.empty()) return false;
    std::string buffer(16, '\0');
    if (has("", folder, buffer) == 0) return false;
    sectionName = Print::MyTrim(buffer);
    return true;
}

}  // namespace

// The getters return copies, so changing a returned string doesn't change the record.
std::string ConnectedMaster::Master() const { return Get("Master", master_); }
std::string ConnectedMaster::path() const { return Get("path", path_); }
std::string ConnectedMaster::WorkPath() const { return Get("WorkPath", workPath_); }
std::string ConnectedMaster::Title() const { return Get("Title", title_); }
std::int16_t ConnectedMaster::Flags() const { return Get("Flags", flags_); }
bool ConnectedMaster::CheckedTitle() const { return Get("CheckedTitle", checkedTitle_); }
std::string ConnectedMaster::LastFound() const { return Get("LastFound", lastFound_); }
SortCollectionRef ConnectedMaster::FoundFiles() const { return Get("FoundFiles", foundFiles_); }
SortCollectionRef ConnectedMaster::RevisedFiles() const { return Get("RevisedFiles", revisedFiles_); }

void ConnectedMaster::Master(std::string value) { Let("Master", master_, std::move(value)); }
void ConnectedMaster::path(std::string value) { Let("path", path_, std::move(value)); }
void ConnectedMaster::WorkPath(std::string value) { Let("WorkPath", workPath_, std::move(value)); }
void ConnectedMaster::Title(std::string value) { Let("Title", title_, std::move(value)); }
void ConnectedMaster::Flags(std::int16_t value) { Let("Flags", flags_, std::move(value)); }
void ConnectedMaster::CheckedTitle(bool value) { Let("CheckedTitle", checkedTitle_, std::move(value)); }
void ConnectedMaster::LastFound(std::string value) { Let("LastFound", lastFound_, std::move(value)); }
void ConnectedMaster::FoundFiles(SortCollectionRef value) { Let("FoundFiles", foundFiles_, std::move(value)); }
void ConnectedMaster::RevisedFiles(SortCollectionRef value) { Let("RevisedFiles", revisedFiles_, std::move(value)); }

// `path` is either a bare folder or a folder with its letters, such as "C:\M,y,n,y". An empty
// `sKey` is allowed any number of times; any other key must be new, compared without regard to
// case.
ConnectedMasterRef CnMasters::Add(const std::string& WorkPath, const std::string& path, const std::string& Master,
                                  const std::string& sKey) {
    TraceScope trace(5, "cnMasters:Function Add");
    const std::size_t comma = path.find(',');
    const bool suffixed = comma != std::string::npos && comma != 0;
    std::string attributes = suffixed ? path : std::string();
    const std::string folder = suffixed ? path.substr(0, comma) : path;
    // Checked before anything is stored, so a rejected key leaves the list unchanged.
    if (!sKey.empty())
        for (const std::string& key : keys_)
            if (win::EqualNoCase(key, sKey)) throw vb::Error(kDuplicateKey);

    auto record = std::make_shared<ConnectedMaster>();
    record->WorkPath(WorkPath);
    record->path(folder);
    record->Master(Master);
    // "C:\M,y,n,y" has 4+6=10 characters, so its letters are taken as given and the disk isn't
    // touched. Any other length, including the empty text of a bare folder, sends the folder to
    // GetMasterExtras.
    if (attributes.size() != folder.size() + kSuffixLength) attributes = Lib::GetMasterExtras(folder);
    // The length is tested again because GetMasterExtras returns the bare path when it fails. The
    // record is then added with its flags unset.
    if (attributes.size() == folder.size() + kSuffixLength) record->Flags(FlagsFromSuffix(attributes));
    records_.push_back(record);
    keys_.push_back(sKey);
    return record;
}

// Turns an index or key into a position that is valid for both vectors.
std::size_t CnMasters::PositionOf(const IndexKey& vntIndexKey) const {
    return PlaceOf(vntIndexKey, keys_.size(), [this](std::size_t i) -> const std::string& { return keys_[i]; });
}

ConnectedMasterRef CnMasters::Item(const IndexKey& vntIndexKey) const {
    TraceScope trace(5, "cnMasters:Get Item");
    return records_[PositionOf(vntIndexKey)];
}

std::int32_t CnMasters::Count() const {
    TraceScope trace(5, "cnMasters:Get Count");
    return static_cast<std::int32_t>(records_.size());
}

void CnMasters::Remove(const IndexKey& vntIndexKey) {
    TraceScope trace(5, "cnMasters:Sub Remove");
    const std::size_t at = PositionOf(vntIndexKey);
    // Others may still hold the shared record, so its found files are let go here and not left
    // until the last holder is gone.
    records_[at]->FoundFiles(nullptr);
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(at));
    keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(at));
}

// Walks the records in the order they were added. Adding or removing one during the loop
// invalidates the iterators.
CnMasters::Enumerator CnMasters::begin() const {
    TraceScope trace(5, "cnMasters:Get NewEnum");
    return records_.begin();
}

CnMasters::Enumerator CnMasters::end() const { return records_.end(); }

namespace Projects {

// Returns a reference to the pointer itself, so a caller can also put a whole new list in place.
std::shared_ptr<CnMasters>& gCnMasters() {
    static ModuleState<std::shared_ptr<CnMasters>> masters([] { return std::make_shared<CnMasters>(); });
    return *masters;
}

}  // namespace Projects

namespace Lib {

// Appends the letters in the order FlagsFromSuffix reads them: sub, add, read-only. A writable
// folder with only the first kind gives "C:\M,y,n,n". The null buffer asks for the answer without
// the section name.
std::string GetMasterExtras(const std::string& path) {
    TraceScope trace(3, "Lib:Function GetMasterExtras");
    try {
        std::string extras = path;
        extras += Letter(Q::HasSubSec_ZZ("", path, nullptr) != 0);
        extras += Letter(Q::HasAddSec_ZZ("", path, nullptr) != 0);
        extras += Letter(FolderIsReadOnly(path));
        return extras;
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        MyErr(" while attempting to read Master path " + path);
        // The missing suffix tells Add that the letters are unknown.
        return path;
    }
}

bool QMHasSubSec(const std::string& folder, std::string& sectionName) {
    TraceScope trace(3, "Lib:Function QMHasSubSec");
    return HasSection(Q::HasSubSec_ZZ, folder, sectionName);
}

bool QMHasAddSec(const std::string& folder, std::string& sectionName) {
    TraceScope trace(3, "Lib:Function QMHasAddSec");
    return HasSection(Q::HasAddSec_ZZ, folder, sectionName);
}

// The name asked for is folded but the stored one is not, so a record matches only if its Master
// is already in folded form. With several bits in `mask`, one of them is enough; an unknown master
// gives false.
bool CMasterHasAttribute(const std::string& mstr, std::int16_t mask) {
    TraceScope trace(5, "Lib:Function CMasterHasAttribute");
    const std::string name = win::FoldCase(mstr);
    bool result = false;
    for (const ConnectedMasterRef& master : *Projects::gCnMasters()) {
        if (master->Master() != name) continue;
        result = (master->Flags() & mask) != 0;
        break;
    }
    DebugTrace::TraceMsg(5, "mstr = " + mstr, DebugTrace::DATA);
    DebugTrace::TraceMsg(5, "mask = " + std::to_string(mask), DebugTrace::DATA);
    DebugTrace::TraceMsg(5, std::string("Result = ") + (result ? "True" : "False"), DebugTrace::DATA);
    return result;
}

// Unlike IsConnected, this compares exactly, including case. An empty result means no such master.
std::string GetMasterDir(const std::string& master, bool workFolder) {
    TraceScope trace(5, "Lib:Function GetMasterDir");
    for (const ConnectedMasterRef& record : *Projects::gCnMasters())
        if (record->Master() == master) return workFolder ? record->WorkPath() : record->path();
    return {};
}

// Compares with the name taken from the folder path, not with the record's Master.
bool IsConnected(const std::string& name) {
    TraceScope trace(5, "Lib:Function IsConnected");
    for (const ConnectedMasterRef& record : *Projects::gCnMasters())
        if (win::EqualNoCase(Print::FileNameFromPath(record->path(), 1, 0), name)) return true;
    return false;
}

}  // namespace Lib
