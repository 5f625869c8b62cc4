#pragma once
// The element list of one open file: its begin and end entries in text order, paired and
// parented, with the tag table that defines them, the paragraph numbering style and the
// filter of tailoring options.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/stack_entry.h"
#include "editor/core/tag_table.h"

namespace editor {

// One tailoring option as the tailoring dialogs pass it in.
struct TailoringOptionEntry {
    std::string name;  // at most 60 characters
    int selected = 0;
};

class TSGMLStack : public TSGMLArray {
public:
    TSGMLStack() = default;
    ~TSGMLStack() override;

    // Appends an entry for the tag text and replaces the text by its marker; null for a
    // name the table does not define.
    virtual StackEntry* PushTag(std::string& tagText);
    StackEntry* InsertTagBefore(StackEntry* entry, std::string& tagText, bool linkParent);
    void LinkEntry(StackEntry* previous, StackEntry* entry, StackEntry* next);
    void LinkMates();
    bool ContainsEntry(const StackEntry* entry) const;
    void Clear();

    // The distinct option names of the file, each ended by a zero, a zero after the
    // last; 0 when they do not fit in `size` bytes (the list then holds what fitted).
    int CollectTailoringOptions(std::string& list, std::size_t size) const;
    void FilterTailoringElements(const std::vector<TailoringOptionEntry>& options, bool rebuild);
    void SetTailoringFilter(const std::vector<TailoringOptionEntry>* options);
    const std::string& OptionFilter() const { return optionFilter_; }
    bool HasUnselectedOptions() const { return unselectedOptions_; }

    void SetNumberingFromMeta(StackEntry* entry, bool reset);
    std::string FormatNumber(std::string_view number) const;
    int NumberingStyle() const { return numberingStyle_; }
    void SetNumberingStyle(int style) { numberingStyle_ = style; }
    bool NumberingRefresh() const { return numberingRefresh_; }
    void SetNumberingRefresh(bool on) { numberingRefresh_ = on; }

    StackEntry* Head() const { return head_; }
    StackEntry* Tail() const { return tail_; }
    bool IsXmlForm() const { return xmlForm_; }
    void SetXmlForm(bool xml) { xmlForm_ = xml; }

    // Counts changes of the list's links, pairs and attributes, so that what is derived
    // from the whole list is derived again only after it changed.
    std::uint64_t StructureGeneration() const { return generation_; }
    void TouchStructure() { ++generation_; }

    // While one lives, PushTag appends without linking each entry (a link walks to the mate
    // and back): for a reader whose entries LinkMates pairs and parents in one pass after.
    class UnlinkedAppends {
    public:
        explicit UnlinkedAppends(TSGMLStack& stack) : stack_(stack) { stack_.linksDeferred_ = true; }
        ~UnlinkedAppends() { stack_.linksDeferred_ = false; }
        UnlinkedAppends(const UnlinkedAppends&) = delete;
        UnlinkedAppends& operator=(const UnlinkedAppends&) = delete;

    private:
        TSGMLStack& stack_;
    };

    // Keeps head, tail and cursor right when an entry leaves the list.
    void EntryRemoved(StackEntry* entry, StackEntry* previous, StackEntry* next);
    // The numbering changed with an AUTONUMBER meta tag; the buffer renumbers.
    virtual void OnNumberingChanged() {}

protected:
    // Splits a tag text into name, end flag and attribute text (views into it); false
    // without a name.
    static bool ParseTagText(std::string_view text, std::string_view& name, bool& end, std::string_view& attributes);
    StackEntry* MakeEntry(std::string& tagText, StackEntry* previous, StackEntry* next);

private:
    StackEntry* cursor_ = nullptr;
    bool unselectedOptions_ = false;
    std::string optionFilter_;
    int numberingStyle_ = 1;
    bool numberingRefresh_ = false;
    bool xmlForm_ = false;
    bool linksDeferred_ = false;
    StackEntry* head_ = nullptr;
    StackEntry* tail_ = nullptr;
    std::uint64_t generation_ = 0;
};

}  // namespace editor
