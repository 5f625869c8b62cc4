#pragma once
// The connected masters: one record per master (ConnectedMaster), the collection that holds
// them (CnMasters) with its one program-wide instance, the attribute bits of a master and
// the queries the explorer asks about connected masters.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "explorer/base/SortCollection.h"

class ConnectedMaster {
public:
    // Flags bits.
    static constexpr std::int16_t kHasSubSec = 1;
    static constexpr std::int16_t kHasAddSec = 2;
    static constexpr std::int16_t kReadOnly = 4;

    std::string Master() const;
    std::string path() const;
    std::string WorkPath() const;
    std::string Title() const;
    std::int16_t Flags() const;
    bool CheckedTitle() const;
    std::string LastFound() const;
    SortCollectionRef FoundFiles() const;
    SortCollectionRef RevisedFiles() const;

    void Master(std::string value);
    void path(std::string value);
    void WorkPath(std::string value);
    void Title(std::string value);
    void Flags(std::int16_t value);
    void CheckedTitle(bool value);
    void LastFound(std::string value);
    void FoundFiles(SortCollectionRef value);
    void RevisedFiles(SortCollectionRef value);

private:
    std::string master_, workPath_, path_, title_;
    std::int16_t flags_ = 0;
    bool checkedTitle_ = false;
    std::string lastFound_;
    SortCollectionRef foundFiles_, revisedFiles_;
};

using ConnectedMasterRef = std::shared_ptr<ConnectedMaster>;

class CnMasters {
public:
    // Appends a master; `path` may carry the six-character attribute suffix (",y,n,y"),
    // which sets Flags without touching the disk; otherwise the attributes are measured.
    ConnectedMasterRef Add(const std::string& WorkPath, const std::string& path, const std::string& Master,
                           const std::string& sKey = {});
    ConnectedMasterRef Item(const IndexKey& vntIndexKey) const;
    std::int32_t Count() const;
    // Clears the record's FoundFiles, then removes it.
    void Remove(const IndexKey& vntIndexKey);

    // The records in position order (the collection's enumerator).
    using Enumerator = std::vector<ConnectedMasterRef>::const_iterator;
    Enumerator begin() const;
    Enumerator end() const;

private:
    std::size_t PositionOf(const IndexKey& vntIndexKey) const;
    std::vector<ConnectedMasterRef> records_;
    std::vector<std::string> keys_;
};

namespace Projects {
// The explorer's connected masters; replaced whole by LoadData::ReadMasters.
std::shared_ptr<CnMasters>& gCnMasters();
}  // namespace Projects

namespace Lib {
// The folder path followed by ",y|n" for the submittal section, the reference address
// section and read-only, in that order; the bare path after an error (reported).
std::string GetMasterExtras(const std::string& path);
// True when the folder holds the submittal (reference address) section; sectionName then
// gets its name ("01330", "01 33 00" ...) and is left alone otherwise.
bool QMHasSubSec(const std::string& folder, std::string& sectionName);
bool QMHasAddSec(const std::string& folder, std::string& sectionName);
// True when the connected master named mstr (upper-cased here) has a Flags bit of mask.
bool CMasterHasAttribute(const std::string& mstr, std::int16_t mask);
// The work folder (workFolder) or the folder of the connected master of exactly that
// name; empty when none is connected under it.
std::string GetMasterDir(const std::string& master, bool workFolder);
// True when a connected master's folder name (climbing over "pulldata") equals the name,
// without regard to case.
bool IsConnected(const std::string& name);
}  // namespace Lib
