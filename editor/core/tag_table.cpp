#include "editor/core/tag_table.h"

#include <optional>
#include <vector>

#include "editor/core/editor_app.h"
#include "libs/common/tag_defaults.h"
#include "tagformat/tag_definition_file.h"
#include "tagformat/tag_values.h"

namespace editor {

namespace {

// A definition of the table from the tag's values as the editor reads them.
std::unique_ptr<TagDef> MakeTagDef(const tagformat::TagValues& values) {
    const tagformat::TagCodes codes = tagformat::ParseTagCodes(values.codes, tagformat::CodesScope::kAfterDescription);
    auto def = std::make_unique<TagDef>(values.name, tagformat::ShownEndOfSection(codes.description).c_str(),
                                        codes.empty, codes.transparent, values.entities.c_str());
    def->LoadFontValue(values.fonts);
    def->LoadColorsValue(values.colors);
    if (!values.margins.empty()) def->SetMarginsFromText(values.margins);
    if (!values.attributes.empty()) def->SetAttributeNames(values.attributes);
    if (!values.rules.empty()) def->SetRules(values.rules);
    return def;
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
    std::vector<std::string> names = read->TagNames(tagformat::kEditorReads.tagList);
    if (names.empty()) {
        WriteDefaults(file, nullptr, false);
        read.emplace(path);
        names = read->TagNames(tagformat::kEditorReads.tagList);
    }
    ClearTags();
    for (const std::string& name : names) {
        if (count_ >= kSlots) break;
        tags_[static_cast<std::size_t>(count_++)] = MakeTagDef(read->Values(name, tagformat::kEditorReads));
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
