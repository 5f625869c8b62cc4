#include "editor/core/tag_table.h"

#include <map>
#include <optional>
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

// The definitions last built from one tag definition file and the read they came from.
struct BuiltTable {
    tagformat::TagDefinitionFile read;
    std::vector<TagDef> defs;
};

// The definitions of the file as read (at most a table's slots), built once for as long as
// the file reads the same: every document of a tag file opened anew gets copies of them.
const std::vector<TagDef>& BuiltDefinitions(const std::string& path, const tagformat::TagDefinitionFile& read) {
    static std::map<std::string, BuiltTable> built;
    auto it = built.find(path);
    if (it != built.end() && it->second.read.SameRead(read)) return it->second.defs;
    std::vector<TagDef> defs;
    for (const std::string& name : read.TagNames(tagformat::kEditorReads.tagList)) {
        if (defs.size() >= static_cast<std::size_t>(TSGMLArray::kSlots)) break;
        defs.push_back(MakeTagDef(read.Values(name, tagformat::kEditorReads)));
    }
    return built.insert_or_assign(path, BuiltTable{read, std::move(defs)}).first->second.defs;
}

}  // namespace

TSGMLArray::~TSGMLArray() { ClearTags(); }

void TSGMLArray::ClearTags() {
    for (auto& slot : tags_) slot.reset();
    count_ = 0;
}

void TSGMLArray::Load(std::string_view file) {
    const std::string path = CQMEditorApp::ResolveFile(file);
    std::optional<tagformat::TagDefinitionFile> read(path);
    if (BuiltDefinitions(path, *read).empty()) {
        WriteDefaults(file, nullptr, false);
        read.emplace(path);
    }
    ClearTags();
    for (const TagDef& def : BuiltDefinitions(path, *read)) {
        tags_[static_cast<std::size_t>(count_++)] = std::make_unique<TagDef>(def);
    }
}

void TSGMLArray::WriteDefaults(std::string_view file, const char* tag, bool reset) {
    tagformat::WriteDefaultTags(CQMEditorApp::ResolveFile(file), qmcommon::DefaultTagBase(file), tag, reset);
}

int TSGMLArray::FindTagIndex(std::string_view name) {
    for (current_ = 0; current_ < count_; ++current_) {
        if (tags_[static_cast<std::size_t>(current_)]->Name() == name) return current_;
    }
    return -1;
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
