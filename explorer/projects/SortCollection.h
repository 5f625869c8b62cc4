#pragma once
// Records kept in key order: one record interface (SortObject) with five record classes,
// and the collection that inserts each record at its place in key order. Records are
// shared: Add and Item hand out the stored record itself.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class SortObject {
public:
    virtual ~SortObject() = default;
    std::string SValue;
    std::int32_t ObjType = 0;
};

// A bare text key.
class SOString : public SortObject {};

// One row of a job outline.
class SOJobOutRec : public SortObject {
public:
    std::string& Section() { return SValue; }
    std::string Title;
    std::string Source;
    std::int32_t Status = 0;
};

// One line of a pull table.
class SOPullTblRec : public SortObject {
public:
    std::string& Section() { return SValue; }
    std::string Title;
};

// One tailoring option: how often it occurs and whether the user drops it.
class SOTaiOptRec : public SortObject {
public:
    std::string& Name() { return SValue; }
    std::int16_t Count = 0;
    bool Remove = false;
};

// A named entry with an index.
class SoOrgRec : public SortObject {
public:
    std::string& Name() { return SValue; }
    std::int16_t RidIndex = 0;
};

using SortObjectRef = std::shared_ptr<SortObject>;

// A position from 1, or a collection key (compared without letter case).
using IndexKey = std::variant<std::int32_t, std::string>;

class SortCollection {
public:
    SortCollection();
    ~SortCollection();
    SortCollection(const SortCollection&) = delete;
    SortCollection& operator=(const SortCollection&) = delete;

    // Creates a record of the kind (0..4), inserts it at its place in key order (under the
    // collection key when sKey is not empty) and returns it. A kind outside 0..4 raises
    // error 5; a collection key already held raises 457; past 32,767 records, 6.
    SortObjectRef Add(const std::string& sAdd, std::int32_t soType, const std::string& sKey = {});
    // The position of the last record whose key equals sChek (upper-cased both sides with
    // bIgCase), or 0.
    std::int16_t Match(std::string sChek, bool bIgCase);
    // The record at a position or under a collection key; error 9 for a bad position,
    // 5 for a missing key.
    SortObjectRef Item(const IndexKey& vntIndexKey) const;
    std::int32_t Count() const;
    void Remove(const IndexKey& vntIndexKey);
    void Clear();

    // The records in position order, for range-for loops.
    struct Entry {
        SortObjectRef record;
        std::string key;
    };
    class Iterator {
    public:
        explicit Iterator(std::vector<Entry>::const_iterator at) : at_(at) {}
        const SortObjectRef& operator*() const { return at_->record; }
        Iterator& operator++() { ++at_; return *this; }
        bool operator!=(const Iterator& other) const { return at_ != other.at_; }
    private:
        std::vector<Entry>::const_iterator at_;
    };
    Iterator begin() const;
    Iterator end() const { return Iterator(items_.end()); }

    // The record at the position converted to its class (null when it is another class).
    template <class Record>
    std::shared_ptr<Record> ItemAs(const IndexKey& vntIndexKey) const {
        return std::dynamic_pointer_cast<Record>(Item(vntIndexKey));
    }

    // True while every record so far arrived in strictly ascending key order.
    bool InOrder() const { return inOrder_; }

private:
    std::int16_t GetNextItem(const std::string& key);
    std::int16_t CmpCStr(const std::string& key, std::int16_t lo, std::int16_t hi, bool upper) const;
    std::size_t PositionOf(const IndexKey& vntIndexKey) const;
    // The count without the trace lines of Count, for the collection's own steps.
    std::int32_t Size() const { return static_cast<std::int32_t>(items_.size()); }

    std::vector<Entry> items_;
    bool inOrder_ = true;
};

using SortCollectionRef = std::shared_ptr<SortCollection>;
