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
using Defs = std::shared_ptr<const TSGMLArray::Made>;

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

TSGMLArray::~TSGMLArray() = default;

void TSGMLArray::ClearTags() {
    tags_.clear();
    made_.reset();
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
        auto made = std::make_shared<Made>();
        for (const std::string& name : names) {
            if (made->defs.size() >= kSlots) break;
            made->defs.push_back(MakeTagDef(read.Values(name, tagformat::kEditorReads)));
        }
        for (std::size_t slot = 0; slot < made->defs.size(); ++slot)
            made->index.emplace(made->defs[slot].Name(), static_cast<int>(slot));
        defs = std::move(made);
        Definitions().Keep(path, MadeDefinitions{std::move(read), defs});
    }
    tags_ = defs->defs;
    made_ = std::move(defs);
    count_ = static_cast<int>(tags_.size());
}

void TSGMLArray::WriteDefaults(std::string_view file, const char* tag, bool reset) {
    tagformat::WriteDefaultTags(CQMEditorApp::ResolveFile(file), qmcommon::DefaultTagBase(file), tag, reset);
}

int TSGMLArray::FindTagIndex(std::string_view name) {
    int found = -1;
    if (made_ != nullptr) {
        const auto it = made_->index.find(name);
        if (it != made_->index.end()) found = it->second;
    }
    // A name not found leaves the current slot past the last, as a search of every slot does.
    current_ = found < 0 ? count_ : found;
    return found;
}

TagDef* TSGMLArray::FindTagDef(std::string_view name) { return GetTagDef(FindTagIndex(name)); }

TagDef* TSGMLArray::FindTagDefInText(std::string_view tagText) {
    std::size_t start = tagText.find_first_not_of("</");
    if (start == std::string_view::npos) return FindTagDef("");
    std::size_t end = tagText.find_first_of(">/ ", start);
    return FindTagDef(tagText.substr(start, end == std::string_view::npos ? end : end - start));
}

TagDef* TSGMLArray::GetTagDef(int index) const {
    if (index < 0 || index >= count_) return nullptr;
    // Definitions are handed out to be changed (a font or margins set), from a const table too.
    return const_cast<TagDef*>(&tags_[static_cast<std::size_t>(index)]);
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
        const TagDef& def = tags_[static_cast<std::size_t>(i)];
        if (def.HasAttributeName("INDENT") && def.FirstMargin() > largest) {
            largest = def.FirstMargin();
        }
    }
    return -largest;
}

}  // namespace editor
