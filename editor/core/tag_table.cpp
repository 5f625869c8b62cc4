#include "editor/core/tag_table.h"

#include "editor/core/editor_app.h"
#include "libs/common/tag_defaults.h"

#include <vector>

#include "platform/cp1252.h"

namespace editor {

namespace {

constexpr const char* kDetailSections[] = {"RULES", "MARGINS", "FONTS",
                                           "COLORS", "ATTRIBUTES", "ENTITIES"};

// The names of a NUL-separated key list.
std::vector<std::string> KeyNames(const std::string& list) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find('\0', start);
        if (end == std::string::npos) end = list.size();
        if (end > start) names.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

}  // namespace

TSGMLArray::~TSGMLArray() { ClearTags(); }

void TSGMLArray::ClearTags() {
    for (auto& slot : tags_) slot.reset();
    count_ = 0;
}

void TSGMLArray::Load(std::string_view file) {
    std::vector<std::string> keys = KeyNames(CQMEditorApp::GetProfileKeys("CODES", 1400, file));
    if (keys.empty()) {
        WriteDefaults(file, nullptr, false);
        keys = KeyNames(CQMEditorApp::GetProfileKeys("CODES", 1400, file));
    }
    ClearTags();
    for (const std::string& key : keys) {
        if (count_ >= kSlots) break;
        std::string codes = CQMEditorApp::GetProfileString("CODES", key.c_str(), "", 255, file);
        std::size_t comma = codes.find(',');
        std::string description = codes.substr(0, comma);
        std::string flags = comma == std::string::npos ? "" : codes.substr(comma + 1);
        bool empty = flags.find("EMPTY") != std::string::npos;
        bool transparent = flags.find("TRANSPARENT") != std::string::npos;
        std::string entity =
            CQMEditorApp::GetProfileString("ENTITIES", key.c_str(), "", 100, file);
        if (win::EqualNoCase(description, "-- End of Section --")) {
            description = "    -- End of Section --";
        }
        auto def = std::make_unique<TagDef>(key, description.c_str(), empty, transparent,
                                            entity.c_str());
        def->LoadFont(file);
        def->LoadColors(file);
        std::string margins = CQMEditorApp::GetProfileString("MARGINS", key.c_str(), "", 255, file);
        if (!margins.empty()) def->SetMarginsFromText(margins);
        std::string attrs = CQMEditorApp::GetProfileString("ATTRIBUTES", key.c_str(), "", 255, file);
        if (!attrs.empty()) def->SetAttributeNames(attrs);
        std::string rules = CQMEditorApp::GetProfileString("RULES", key.c_str(), "", 255, file);
        if (!rules.empty()) def->SetRules(rules);
        tags_[static_cast<std::size_t>(count_++)] = std::move(def);
    }
}

void TSGMLArray::WriteDefaults(std::string_view file, const char* tag, bool reset) {
    if (reset) {
        for (const char* section : kDetailSections) {
            CQMEditorApp::WriteProfileSection(section, nullptr, file);
        }
    }
    const int base = qmcommon::DefaultTagBase(file);
    const int count = qmcommon::DefaultTagCount();
    for (int i = 1; i <= count; ++i) {
        std::string definition = qmcommon::DefaultTagDefinition(base, i).substr(0, 254);
        std::string rules = qmcommon::DefaultTagRules(base, i).substr(0, 79);
        std::size_t eq = definition.find('=');
        std::string name = definition.substr(0, eq);
        std::string rest = eq == std::string::npos ? "" : definition.substr(eq + 1);
        std::vector<std::string> parts;
        std::size_t start = 0;
        for (;;) {
            std::size_t bar = rest.find('|', start);
            parts.push_back(rest.substr(start, bar - start));
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        if (tag != nullptr && name != tag) continue;
        CQMEditorApp::WriteProfileString("CODES", name.c_str(), parts[0].c_str(), file);
        if (tag != nullptr) {
            for (const char* section : kDetailSections) {
                CQMEditorApp::WriteProfileString(section, name.c_str(), nullptr, file);
            }
        }
        if (!rules.empty()) {
            CQMEditorApp::WriteProfileString("RULES", name.c_str(), rules.c_str(), file);
        }
        for (std::size_t p = 1; p < parts.size() && p <= 5; ++p) {
            if (parts[p].empty()) continue;
            CQMEditorApp::WriteProfileString(kDetailSections[p], name.c_str(), parts[p].c_str(),
                                             file);
        }
    }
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
    return def == nullptr || def->Kind(kKindTransparent);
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
