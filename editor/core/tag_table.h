#pragma once
// The table of the tag definitions of one open file: 255 slots, loaded from its tag
// definition file, rebuilt from the built-in defaults when the file lists no tags. Names
// are found through an index of each name's first slot.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "editor/core/tag_def.h"

namespace editor {

class TSGMLArray {
public:
    static constexpr int kSlots = 255;

    // The definitions made from one file, with the index of their names' first slots
    // (views of those names), shared by every table loaded from the file: a table's own
    // definitions may change, their names and slots do not.
    struct Made {
        std::vector<TagDef> defs;
        std::unordered_map<std::string_view, int> index;
    };

    TSGMLArray() = default;
    virtual ~TSGMLArray();
    TSGMLArray(const TSGMLArray&) = delete;
    TSGMLArray& operator=(const TSGMLArray&) = delete;

    void Load(std::string_view file);
    void WriteDefaults(std::string_view file, const char* tag, bool reset);

    int FindTagIndex(std::string_view name);
    TagDef* FindTagDef(std::string_view name);
    // The definition of the name at the head of a tag text: leading "<" and "/" skipped,
    // the name ending at ">", "/" or a blank.
    TagDef* FindTagDefInText(std::string_view tagText);
    TagDef* GetTagDef(int index) const;
    int Count() const { return count_; }
    int CurrentIndex() const { return current_; }

    void HideCurrentTag(bool hide);
    void PlainCurrentTag(bool plain);
    bool IsCurrentTransparent() const;
    double GetMaxIndent() const;

protected:
    void ClearTags();

private:
    TagDef* Current() const;

    std::vector<TagDef> tags_;
    std::shared_ptr<const Made> made_;
    int count_ = 0;
    int current_ = 0;
};

}  // namespace editor
