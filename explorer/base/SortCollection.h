#pragma once
// Records kept in key order: one record interface (SortObject) with five record classes,
// and the collection that inserts each record at its place in key order. Records are
// shared: Add and Item hand out the stored record itself. Every read and write of a record
// property writes its entry and exit trace lines at level 5.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "explorer/base/TracedProperty.h"

class SortObject {
public:
    virtual ~SortObject() = default;
    std::string SValue() const { return Key("SValue"); }
    void SValue(std::string value) { Key("SValue", std::move(value)); }
    std::int32_t ObjType() const { return Get("ObjType", objType_); }
    void ObjType(std::int32_t value) { Let("ObjType", objType_, value); }

protected:
    // className labels the trace lines of every property of the record.
    explicit SortObject(const char* className) : className_(className) {}

    // A stored property's traced read and write under the record's class name.
    template <class T>
    T Get(const char* property, const T& member) const {
        return Projects::TracedGet(className_, property, member);
    }
    template <class T>
    void Let(const char* property, T& member, std::type_identity_t<T> value) const {
        Projects::TracedLet(className_, property, member, std::move(value));
    }
    // The sort key under one of its names (SValue, Section or Name).
    std::string Key(const char* name) const { return Get(name, sValue_); }
    void Key(const char* name, std::string value) { Let(name, sValue_, std::move(value)); }

private:
    // The collection compares keys inside its own traced operations.
    friend class SortCollection;
    const std::string& StoredKey() const { return sValue_; }

    const char* className_;
    std::string sValue_;
    std::int32_t objType_ = 0;
};

// A bare text key.
class SOString : public SortObject {
public:
    SOString() : SortObject("SOString") {}
};

// One row of a job outline.
class SOJobOutRec : public SortObject {
public:
    SOJobOutRec() : SortObject("SOJobOutRec") {}
    std::string Section() const { return Key("Section"); }
    void Section(std::string value) { Key("Section", std::move(value)); }
    std::string Title() const { return Get("Title", title_); }
    void Title(std::string value) { Let("Title", title_, std::move(value)); }
    std::string Source() const { return Get("Source", source_); }
    void Source(std::string value) { Let("Source", source_, std::move(value)); }
    std::int32_t Status() const { return Get("Status", status_); }
    void Status(std::int32_t value) { Let("Status", status_, value); }

private:
    std::string title_, source_;
    std::int32_t status_ = 0;
};

// One line of a pull table.
class SOPullTblRec : public SortObject {
public:
    SOPullTblRec() : SortObject("SOPullTblRec") {}
    std::string Section() const { return Key("Section"); }
    void Section(std::string value) { Key("Section", std::move(value)); }
    std::string Title() const { return Get("Title", title_); }
    void Title(std::string value) { Let("Title", title_, std::move(value)); }

private:
    std::string title_;
};

// One tailoring option: how often it occurs and whether the user drops it.
class SOTaiOptRec : public SortObject {
public:
    SOTaiOptRec() : SortObject("SOTaiOptRec") {}
    std::string Name() const { return Key("Name"); }
    void Name(std::string value) { Key("Name", std::move(value)); }
    std::int16_t Count() const { return Get("Count", count_); }
    void Count(std::int16_t value) { Let("Count", count_, value); }
    bool Remove() const { return Get("Remove", remove_); }
    void Remove(bool value) { Let("Remove", remove_, value); }

private:
    std::int16_t count_ = 0;
    bool remove_ = false;
};

// A named entry with an index.
class SoOrgRec : public SortObject {
public:
    SoOrgRec() : SortObject("SoOrgRec") {}
    std::string Name() const { return Key("Name"); }
    void Name(std::string value) { Key("Name", std::move(value)); }
    std::int16_t RidIndex() const { return Get("RidIndex", ridIndex_); }
    void RidIndex(std::int16_t value) { Let("RidIndex", ridIndex_, value); }

private:
    std::int16_t ridIndex_ = 0;
};

using SortObjectRef = std::shared_ptr<SortObject>;

// A position from 1, or a collection key (compared without letter case).
using IndexKey = std::variant<std::int32_t, std::string>;

// The place from 0 of a position from 1 (error 9 outside 1..count), or of the first of the
// count collection keys (keyAt gives the one at a place) that equals the key (error 5 when
// none does; empty keys never match).
std::size_t PlaceOf(const IndexKey& vntIndexKey, std::size_t count,
                    const std::function<const std::string&(std::size_t)>& keyAt);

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
        Iterator& operator++() {
            ++at_;
            return *this;
        }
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
