/*
 * Keeps shared records in ascending order of their sort keys. Add finds the place through
 * GetNextItem, which scans from the end or hands over to the binary search CmpCStr; Match uses the
 * same search to look a key up. Collection keys are a second, separate set of names that do not
 * affect the order, and PlaceOf resolves them, or positions from 1, for Item and Remove. The order
 * rests on the sort keys staying unchanged: giving a stored record a new SValue does not move it.
 */
#include "explorer/base/SortCollection.h"

#include <limits>

#include "explorer/base/TraceScope.h"
#include "platform/cp1252.h"
#include "platform/vb_error.h"

namespace {

constexpr std::int32_t kInvalidCall = 5;
constexpr std::int32_t kOverflow = 6;
constexpr std::int32_t kSubscriptOutOfRange = 9;
constexpr std::int32_t kDuplicateKey = 457;
// Positions are 16-bit; the binary search adds two of them in that width.
constexpr std::int32_t kMaxCount = std::numeric_limits<std::int16_t>::max();
// While the search still halves, lo is below hi, so with 16384 records the largest sum is 16383 +
// 16384 = 32767, the top of the 16-bit range. One more record could give 32769.
constexpr std::int32_t kMaxSearched = 16384;

SortObjectRef NewRecord(std::int32_t soType) {
    switch (soType) {
        case 0:
            return std::make_shared<SOString>();
        case 1:
            return std::make_shared<SOJobOutRec>();
        case 2:
            return std::make_shared<SOPullTblRec>();
        case 3:
            return std::make_shared<SOTaiOptRec>();
        case 4:
            return std::make_shared<SoOrgRec>();
        default:
            throw vb::Error(kInvalidCall);
    }
}

}  // namespace

SortCollection::SortCollection() { DebugTrace::TraceScope trace(3, "SortCollection:Sub Class_Initialize"); }

SortCollection::~SortCollection() {
    DebugTrace::TraceScope trace(3, "SortCollection:Sub Class_Terminate");
    items_.clear();
}

// The checks on kind, size and collection key all come before the insertion, so a call that raises
// an error adds no record.
SortObjectRef SortCollection::Add(const std::string& sAdd, std::int32_t soType, const std::string& sKey) {
    DebugTrace::TraceScope trace(3, "SortCollection:Function Add");
    SortObjectRef record = NewRecord(soType);
    if (Size() >= kMaxCount) throw vb::Error(kOverflow);
    if (!sKey.empty()) {
        for (const Entry& entry : items_)
            if (win::EqualNoCase(entry.key, sKey)) throw vb::Error(kDuplicateKey);
    }
    // Position 0 means append; any other value is the position from 1 that the new record takes,
    // moving the later ones up.
    std::int16_t position = items_.empty() ? 0 : GetNextItem(sAdd);
    record->SValue(sAdd);
    record->ObjType(soType);
    Entry entry{record, sKey};
    if (position == 0) items_.push_back(std::move(entry));
    else items_.insert(items_.begin() + (position - 1), std::move(entry));
    return record;
}

std::int16_t SortCollection::GetNextItem(const std::string& key) {
    DebugTrace::TraceScope trace(3, "SortCollection:Function GetNextItem");
    const std::int32_t count = Size();
    std::int32_t result = 1;
    // A key above the last one is settled by the first comparison, so this scan stays cheap for
    // keys that arrive in order, however many there are. Each step past a record clears inOrder_:
    // adding B to A, C passes C, stops at A and gives 2. A key equal to stored ones goes before
    // them here, whereas the binary search places it after them.
    if (count < 15 || inOrder_) {
        for (std::int32_t i = count; i >= 1; --i) {
            if (key > items_[i - 1].record->StoredKey()) {
                result = i + 1;
                break;
            }
            inOrder_ = false;
        }
    } else {
        if (count > kMaxSearched) throw vb::Error(kOverflow);
        result = CmpCStr(key, 1, static_cast<std::int16_t>(count), false);
    }
    return result > count ? 0 : static_cast<std::int16_t>(result);
}

// Gives the first position in lo..hi whose stored key is greater than key, or hi + 1 when there is
// none. It needs lo <= hi, so callers rule out an empty list first. The middle is rounded down and
// lies below hi, so both halves are shorter than the range and the recursion ends. With upper set,
// key must already be folded, as only the stored side is folded here.
std::int16_t SortCollection::CmpCStr(const std::string& key, std::int16_t lo, std::int16_t hi, bool upper) const {
    DebugTrace::TraceScope trace(5, "SortCollection:Function CmpCStr");
    // The stored key is compared where it lies; only the upper-case comparison needs a copy.
    auto before = [&](std::int16_t position) {
        const std::string& value = items_[position - 1].record->StoredKey();
        return upper ? key < win::FoldCase(value) : key < value;
    };
    if (lo == hi) return before(lo) ? lo : static_cast<std::int16_t>(lo + 1);
    auto middle = static_cast<std::int16_t>((lo + hi) / 2);
    if (before(middle)) return CmpCStr(key, lo, middle, upper);
    return CmpCStr(key, static_cast<std::int16_t>(middle + 1), hi, upper);
}

std::int16_t SortCollection::Match(std::string sChek, bool bIgCase) {
    DebugTrace::TraceScope trace(3, "SortCollection:Function Match");
    if (items_.empty()) return 0;
    if (Size() > kMaxSearched) throw vb::Error(kOverflow);
    if (bIgCase) {
        // The list is in case-sensitive order, which its upper-cased keys need not follow
        // ("B" before "a"), so a binary search over them can miss: look at every key.
        for (std::size_t i = items_.size(); i >= 1; --i)
            if (win::EqualNoCase(items_[i - 1].record->StoredKey(), sChek)) return static_cast<std::int16_t>(i);
        return 0;
    }
    // The record before the first greater key is the last one that can be equal. In A, C, C, E the
    // search for C gives 4, so p is 3 and the keys match. For a key below all others p is 0, which
    // the test must rule out before indexing.
    std::int16_t p = CmpCStr(sChek, 1, static_cast<std::int16_t>(Size()), false) - 1;
    return p >= 1 && items_[p - 1].record->StoredKey() == sChek ? p : 0;
}

std::size_t PlaceOf(const IndexKey& vntIndexKey, std::size_t count,
                    const std::function<const std::string&(std::size_t)>& keyAt) {
    if (const auto* position = std::get_if<std::int32_t>(&vntIndexKey)) {
        // The test for values below 1 comes first, because a negative position would turn into a
        // huge unsigned number.
        if (*position < 1 || static_cast<std::size_t>(*position) > count) throw vb::Error(kSubscriptOutOfRange);
        return static_cast<std::size_t>(*position - 1);
    }
    const std::string& key = std::get<std::string>(vntIndexKey);
    for (std::size_t i = 0; i < count; ++i)
        if (!keyAt(i).empty() && win::EqualNoCase(keyAt(i), key)) return i;
    throw vb::Error(kInvalidCall);
}

std::size_t SortCollection::PositionOf(const IndexKey& vntIndexKey) const {
    // The lambda must name its reference return type; otherwise it would return a copy, and
    // PlaceOf would be left with a reference to a destroyed string.
    return PlaceOf(vntIndexKey, items_.size(), [this](std::size_t i) -> const std::string& { return items_[i].key; });
}

SortObjectRef SortCollection::Item(const IndexKey& vntIndexKey) const {
    DebugTrace::TraceScope trace(3, "SortCollection:Get Item");
    return items_[PositionOf(vntIndexKey)].record;
}

std::int32_t SortCollection::Count() const {
    DebugTrace::TraceScope trace(3, "SortCollection:Get Count");
    return Size();
}

// An iterator refers into the vector, so adding or removing records during a loop can invalidate
// it.
SortCollection::Iterator SortCollection::begin() const {
    DebugTrace::TraceScope trace(3, "SortCollection:Get NewEnum");
    return Iterator(items_.begin());
}

void SortCollection::Remove(const IndexKey& vntIndexKey) {
    DebugTrace::TraceScope trace(3, "SortCollection:Sub Remove");
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(PositionOf(vntIndexKey)));
}

// Records still held elsewhere live on. inOrder_ keeps its value, so a collection once out of
// order stays marked so after it is emptied.
void SortCollection::Clear() {
    DebugTrace::TraceScope trace(3, "SortCollection:Sub Clear");
    items_.clear();
}
