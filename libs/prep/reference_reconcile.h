#pragma once
// Making a section's Reference article agree with what its text cites: entries and
// organisations the text does not cite go (when asked), identifiers the text cites that
// the supplemental tree holds come in, in byte order, the article's line breaks are put in
// order and an article left without any block goes.
#include <cstddef>
#include <string>

#include "libs/abi/records.h"
#include "libs/prep/references.h"
#include "libs/prep/section_buffer.h"
#include "libs/prep/subpart_index.h"

namespace qmprep {

// Reconciles the article whose title tag lies at `article` in the section text, with the
// marks of the section tree (what the text cites) and of the supplemental tree (what it
// cites that the article lacks). `index` is the section's subpart index as built before.
void ReconcileReferenceArticle(SectionBuffer& section, std::size_t article, const SubpartIndex& index,
                               bool removeUnused, const PrintFormat& record);

// Gives every reference block, entry and the next subpart of the article exactly two line
// breaks before it, and no more than two line breaks in a row.
void NormalizeArticleBreaks(std::string& text, std::size_t article);

}  // namespace qmprep
