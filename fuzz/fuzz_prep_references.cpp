// A section of any bytes through the reference steps of section processing: its reference
// blocks read into its tree, its citations looked up in it and in a small supplemental
// list, and its Reference article reconciled. The first byte picks the options (removing
// what is not cited, keeping an emptied article, renumbering, revisions hidden).
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/scratch.h"
#include "libs/prep/references.h"
#include "libs/prep/region_mask.h"
#include "libs/prep/section_outline.h"
#include "libs/prep/shared/global_buffer.h"
#include "libs/prep/subpart_index.h"

namespace {

std::string Supplemental() {
    return "<REF><ORG>AMTB INTERNATIONAL (AMTB)</ORG><RID>AMTB A 36</RID><RTL>Carbon Structural Steel</RTL>"
           "<RID>AMTB C 33</RID><RTL>Concrete Aggregates</RTL></REF>\x14\r\n"
           "<REF><ORG>ALDERICK CONCRETE INSTITUTE (ACN)</ORG><RID>ACN 301</RID><RTL>Structural Concrete</RTL></REF>";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qmfuzz::KeepTagLibraryLoaded();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = qmfuzz::SplitPick(data, size);
    if (!input) return 0;
    const std::uint8_t pick = input->pick;
    const std::string bytes = qmfuzz::UpToNul(input->rest);

    std::string list = Supplemental();
    qmprep::LoadReferenceArticles(list.data(), qmprep::ReferenceTarget::Supplemental, nullptr);
    qmprep::SectionBuffer section;
    section.size = static_cast<int32_t>(bytes.size() + pick % 16);
    section.text = qmprep::AllocGlobalBuffer(static_cast<std::size_t>(section.size) + 1);
    if (section.text == nullptr) return 0;
    std::memcpy(section.text, bytes.c_str(), bytes.size() + 1);

    PrintFormat record{};
    record.Option = 0x20 | ((pick & 2) != 0 ? 0x10000000u : 0) | ((pick & 4) != 0 ? 0x800000u : 0) |
                    ((pick & 8) != 0 ? 0x2000u : 0);
    record.Format = (pick & 16) != 0 ? 0x8 : 0;
    qmprep::ClearRegionMasks();
    qmprep::MaskRegion(section.text, "<DEL>", "</DEL>");
    qmprep::BeginSectionNumbering(section.text, record.Option);
    qmprep::BuildIndex(section);
    qmprep::ClearOrganizationMarks();
    qmprep::LoadReferenceArticles(section.text, qmprep::ReferenceTarget::Section, "01 33 00");
    qmprep::ProcessReferences(section, "01 33 00", qmprep::CurrentIndex(), qmprep::Index(), record, true,
                              (pick & 1) != 0);
    qmprep::FreeIndex();
    qmprep::UnmaskRegion(section.text, "<DEL>", "</DEL>");
    qmprep::FreeGlobalBuffer(section.text);
    qmprep::ClearReferenceTrees();
    return 0;
}
