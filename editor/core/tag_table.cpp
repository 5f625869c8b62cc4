#include "editor/core/tag_table.h"

#include <mutex>
#include <unordered_map>
#include <vector>

#include "editor/core/editor_app.h"
#include "libs/common/tag_defaults.h"
#include "tagformat/tag_definition_file.h"
#include "tagformat/tag_values.h"

namespace editor {

namespace {

// A definition of the table from the tag's values as the editor reads them.
TagDef MakeTagDef(const tagformat::TagValues& values) {
    const tagformat::TagCodes codes = tagformat::ParseTagCodes(values.codes, tagformat::CodesScope::kAfterDescription);
    TagDef def(values.name, tagformat::ShownEndOfSection(codes.description).c_str(), codes.empty, codes.transparent,
               values.entities.c_str());
    def.LoadFontValue(values.fonts);
    def.LoadColorsValue(values.colors);
    if (!values.margins.empty()) def.SetMarginsFromText(values.margins);
    if (!values.attributes.empty()) def.SetAttributeNames(values.attributes);
    if (!values.rules.empty()) def.SetRules(values.rules);
    return def;
}

// The definitions last made from each tag definition file, with the read they came from:
// every open document loads its table, and one loaded again from an unchanged file copies
// them rather than reading and parsing every tag's values anew.
using Defs = std::shared_ptr<const std::vector<TagDef>>;

struct MadeDefinitions {
    tagformat::TagDefinitionFile read;
    Defs defs;
};

class DefinitionCache {
public:
    static constexpr std::size_t kFiles = 16;

    // The definitions made from this read's file when it is the read they were made from.
    Defs Kept(const std::string& path, const tagformat::TagDefinitionFile& read) {
        std::lock_guard lock(mutex_);
        const auto it = files_.find(path);
        return it != files_.end() && it->second.read.SameRead(read) ? it->second.defs : nullptr;
    }

    void Keep(const std::string& path, MadeDefinitions made) {
        std::lock_guard lock(mutex_);
        if (files_.size() >= kFiles) files_.clear();
        files_.insert_or_assign(path, std::move(made));
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::string, MadeDefinitions> files_;
};

DefinitionCache& Definitions() {
    static DefinitionCache cache;
    return cache;
}

}  // namespace

TSGMLArray::~TSGMLArray() { ClearTags(); }

void TSGMLArray::ClearTags() {
    index_.clear();
    for (auto& slot : tags_) slot.reset();
    count_ = 0;
}

void TSGMLArray::Load(std::string_view file) {
    const std::string path = CQMEditorApp::ResolveFile(file);
    tagformat::TagDefinitionFile read(path);
    Defs defs = Definitions().Kept(path, read);
    if (defs == nullptr) {
        std::vector<std::string> names = read.TagNames(tagformat::kEditorReads.tagList);
        if (names.empty()) {
            WriteDefaults(file, nullptr, false);
            read = tagformat::TagDefinitionFile(path);
            names = read.TagNames(tagformat::kEditorReads.tagList);
        }
        std::vector<TagDef> made;
        for (const std::string& name : names) {
            if (made.size() >= kSlots) break;
            made.push_back(MakeTagDef(read.Values(name, tagformat::kEditorReads)));
        }
        defs = std::make_shared<const std::vector<TagDef>>(std::move(made));
        Definitions().Keep(path, MadeDefinitions{std::move(read), defs});
    }
    ClearTags();
    for (const TagDef& def : *defs) {
        tags_[static_cast<std::size_t>(count_)] = std::make_unique<TagDef>(def);
        index_.emplace(tags_[static_cast<std::size_t>(count_)]->Name(), count_);
        ++count_;
    }
}

void TSGMLArray::WriteDefaults(std::string_view file, const char* tag, bool reset) {
    tagformat::WriteDefaultTags(CQMEditorApp::ResolveFile(file), qmcommon::DefaultTagBase(file), tag, reset);
}

int TSGMLArray::FindTagIndex(std::string_view name) {
    const auto found = index_.find(name);
    // A name not found leaves the current slot past the last, as a search of every slot does.
    current_ = found == index_.end() ? count_ : found->second;
    return found == index_.end() ? -1 : current_;
}

TagDef* TSGMLArray::FindTagDef(std::string_view name) {
    int index = FindTagIndex(name);
    return index < 0 ? nullptr : tags_[static_cast<std::size_t>(index)].get();
}

TagDef* TSGMLArray::FindTagDefInText(std::string_view tagText) {
    std::size_t start = tagText.find_first_not_of("</");
    if (start == std::string_view::npos) return FindTagDef("");
    std::size_t end = tagText.find_first_of(">/ ", start);
    return FindTagDef(tagText.substr(start, end == std::string_view::npos ? end : end - start));
}

TagDef* TSGMLArray::GetTagDef(int index) const {
    if (index < 0 || index >= count_) return nullptr;
    return tags_[static_cast<std::size_t>(index)].get();
}

TagDef* TSGMLArray::Current() const { return GetTagDef(current_); }

void TSGMLArray::HideCurrentTag(bool hide) {
    if (TagDef* def = Current()) def->SetFontBit(kFontHidden, hide);
}

void TSGMLArray::PlainCurrentTag(bool plain) {
    if (TagDef* def = Current()) def->SetFontBit(kFontPlain, plain);
}

bool TSGMLArray::IsCurrentTransparent() const {
    TagDef* def = Current();
    return def == nullptr || def->Kind(kDefTransparent);
}

double TSGMLArray::GetMaxIndent() const {
    double largest = 0;
    for (int i = 0; i < count_; ++i) {
        const TagDef& def = *tags_[static_cast<std::size_t>(i)];
        if (def.HasAttributeName("INDENT") && def.FirstMargin() > largest) {
            largest = def.FirstMargin();
        }
    }
    return -largest;
}

}  // namespace editor
