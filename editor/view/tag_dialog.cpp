/*
 * Lists the tags a user may insert and turns the chosen description into a tag text such as
 * "<NTE>". The constructor collects the descriptions from the document's tag definitions;
 * OnSelectTag searches the same definitions again, because the list keeps no link back to them.
 * The tags bar does without the dialog and maps command numbers to fixed texts.
 */
#include "editor/view/tag_dialog.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

namespace editor::view {

namespace {

constexpr std::string_view kNeverListed[] = {"DOC", "SEC", "OTH", "ADD", "DEL", "PGE", "TAI", "&INC", "INC"};
constexpr std::string_view kSgmlOnly[] = {"&AST", "&END", "&EOD"};
constexpr std::string_view kXmlOnly[] = {"AST", "END", "EOD"};
constexpr int kFirstTagButton = 32767;
constexpr std::array<const char*, 32> kTagBar = {
    "<PRT>", "<SPT>", "<TTL>", "<TXT>", "<LST>", "<ITM>", "<ENG>", "<MET>", "<REF>", "<RID>", "<RTL>",
    "<ORG>", "<OAD>", "<SUB>", "<SRF>", "<URL>", "<NTE>", "<NPR>", "<TBL>", "<TST>", "<CHG>", "<ATT>",
    "<DTE>", "<SCN>", "<SCP>", "<STL>", "<HLS>", "<HL3>", "<HL2>", "<HL1>", "<HL4>", "<TAB>"};

template <std::size_t N>
bool Among(const std::string_view (&names)[N], std::string_view name) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

std::function<std::unique_ptr<CTag>(CQMEditorDoc&, bool)>& Maker() {
    static std::function<std::unique_ptr<CTag>(CQMEditorDoc&, bool)> maker;
    return maker;
}

}  // namespace

CTag::CTag(CQMEditorDoc& doc, bool xml) : doc_(doc), xml_(xml) {
    for (int i = 0; i < doc.Count(); ++i) {
        const TagDef* def = doc.GetTagDef(i);
        if (def == nullptr || Among(kNeverListed, def->Name())) continue;
        // Names of the other form are left out: in XML form "&AST" is skipped and "AST" may be
        // listed.
        if (Among(xml ? kSgmlOnly : kXmlOnly, def->Name())) continue;
        items_.push_back(def->Description());
    }
}

void CTag::OnSelectTag(const std::string& description) {
    name_.clear();
    tagText_.clear();
    if (description.empty()) return;
    for (int i = 0; i < doc_.Count(); ++i) {
        const TagDef* def = doc_.GetTagDef(i);
        if (def == nullptr || def->Description() != description) continue;
        // The first match wins, so in XML form a name with "&" is passed over to let a later
        // definition with the same description be found.
        if (xml_ && def->Name().starts_with("&")) continue;
        name_ = def->Name();
        char text[208];
        // The name is cut at 199 characters, so the brackets and the final zero fit the buffer.
        std::snprintf(text, sizeof text, "<%.*s>", static_cast<int>(std::min<std::size_t>(name_.size(), 199)),
                      name_.c_str());
        tagText_ = text;
        return;
    }
}

const char* TagBarTagText(int command) {
    // The array order is the button order: 32767 gives "<PRT>" and 32798 gives "<TAB>".
    const int i = command - kFirstTagButton;
    return i >= 0 && i < static_cast<int>(kTagBar.size()) ? kTagBar[static_cast<std::size_t>(i)] : nullptr;
}

void SetTagDialogMaker(std::function<std::unique_ptr<CTag>(CQMEditorDoc&, bool)> maker) { Maker() = std::move(maker); }

std::unique_ptr<CTag> MakeTagDialog(CQMEditorDoc& doc, bool xml) {
    return Maker() ? Maker()(doc, xml) : std::make_unique<CTag>(doc, xml);
}

}  // namespace editor::view
