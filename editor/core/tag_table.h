#pragma once
// The table of the tag definitions of one open file: 255 slots, loaded from its tag
// definition file, rebuilt from the built-in defaults when the file lists no tags. Names
// are found through an index of each name's first slot.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "editor/core/tag_def.h"

namespace editor {

class TSGMLArray {
public:
    static constexpr int kSlots = 255;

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

    std::array<std::unique_ptr<TagDef>, kSlots> tags_;
    std::unordered_map<std::string_view, int> index_;  // views of the slots' names
    int count_ = 0;
    int current_ = 0;
};

}  // namespace editor
