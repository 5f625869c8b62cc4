/*
 * Names the single bits of two 32-bit request words and gives ready-made masks for testing several
 * bits at once. ANDing a word with a group gives nonzero when at least one member is set, not
 * necessarily all of them. The two words reuse the same values, 0x1 being sections in one and no
 * notes in the other, so a constant has meaning only against its own word. Both words lie in the
 * stored print configuration record, so renumbering a bit changes what existing files mean.
 */
#pragma once
// The bits of PrintFormat's two words: Option (what to process and print) and Format (how
// to format and publish), with the groups that are tested as a whole.
#include <cstdint>

namespace print_bits {

// Option.
inline constexpr uint32_t kOptSections = 0x1;
inline constexpr uint32_t kOptReports = 0x2;
inline constexpr uint32_t kOptOtherDocuments = 0x4;
inline constexpr uint32_t kOptProjectToc = 0x8;   // PROJECT.TOC
inline constexpr uint32_t kOptSectionToc = 0x10;  // <section>.TOC
inline constexpr uint32_t kOptReconcileReferences = 0x20;
inline constexpr uint32_t kOptReconcileSubmittals = 0x40;
inline constexpr uint32_t kOptReconcileAddresses = 0x80;
inline constexpr uint32_t kOptSubmittalVerification = 0x100;     // SUBMVER.RPT
inline constexpr uint32_t kOptReferenceVerification = 0x200;     // REFVER, DUPEREF, TTLDIFFS
inline constexpr uint32_t kOptBracketVerification = 0x400;       // BRKTVER.RPT
inline constexpr uint32_t kOptSectionVerification = 0x800;       // SECTVER.RPT
inline constexpr uint32_t kOptTestRequirementList = 0x1000;      // TSTRQLST.RPT
inline constexpr uint32_t kOptReferenceLocationList = 0x2000;    // REFKYLST.RPT
inline constexpr uint32_t kOptSubmittalRegisterReport = 0x4000;  // SUBMREGS.RPT
inline constexpr uint32_t kOptSubmittalList = 0x8000;            // SUBMLIST.RPT
inline constexpr uint32_t kOptSubmittalReport = 0x10000;         // SUBMRPRT.RPT
inline constexpr uint32_t kOptAddressVerification = 0x20000;     // ADDRVER.RPT
inline constexpr uint32_t kOptProjectTocScope = 0x40000;         // PROJSCP.TOC
inline constexpr uint32_t kOptSectionTocScope = 0x80000;         // <section>.SCP
inline constexpr uint32_t kOptRegisterFirstAgency = 0x100000;    // DRET4710.TXT
inline constexpr uint32_t kOptRegisterSecondAgency = 0x200000;   // BEXO4710.TXT
inline constexpr uint32_t kOptRegisterMakerAgency = 0x400000;    // VORA4710.TXT
inline constexpr uint32_t kOptRenumber = 0x800000;
inline constexpr uint32_t kOptCombineSectionToc = 0x1000000;
inline constexpr uint32_t kOptPdf = 0x2000000;
inline constexpr uint32_t kOptMasterToc = 0x4000000;       // SHELF.DOC
inline constexpr uint32_t kOptMasterTocScope = 0x8000000;  // SCOPE.DOC
inline constexpr uint32_t kOptReservedStop = 0x10000000;
inline constexpr uint32_t kOptRtfCover = 0x20000000;
inline constexpr uint32_t kOptAlphaNumbering = 0x40000000;

// Option groups.
inline constexpr uint32_t kOptPrepSections = 0x80013;
// The preparation group 0x80013 without kOptReports (0x2), which leaves 0x1 + 0x10 + 0x80000:
// sections, their contents and the scope form.
inline constexpr uint32_t kOptPrintSections = 0x80011;
inline constexpr uint32_t kOptRegister = 0x700000;
// 0x20000 + 0x8000 + 0x2000 + 0x1000 + 0xF00. The submittal register report (0x4000) and the
// submittal report (0x10000) are not in it, so a test with this mask does not see them.
inline constexpr uint32_t kOptSelectableReports = 0x2BF00;
// Holds kOptReports but no single report's bit: a word of just 0x100 gives zero here, while 0x102
// gives 0x2. PDF, renumbering and reconciling do not count either.
inline constexpr uint32_t kOptAnything = 0x2C0C001F;
// As an AND mask this keeps other documents, the three reconcile bits, renumbering, PDF and the
// top four bits, the highest of which has no name here. A new option bit is dropped unless its
// value is added.
inline constexpr uint32_t kOptKeptOnReprint = 0xF28000E4;
inline constexpr uint32_t kOptProjectFiles = 0xC040008;

// Format.
inline constexpr uint32_t kFmtNoNotes = 0x1;
inline constexpr uint32_t kFmtEnglishOnly = 0x2;
inline constexpr uint32_t kFmtMetricOnly = 0x4;
inline constexpr uint32_t kFmtNoRevisions = 0x8;
inline constexpr uint32_t kFmtNoSectionDates = 0x10;
inline constexpr uint32_t kFmtNoTags = 0x20;
inline constexpr uint32_t kFmtRestartPages = 0x40;
inline constexpr uint32_t kFmtUnusedDivisions = 0x80;
inline constexpr uint32_t kFmtNewSubmittals = 0x100;
inline constexpr uint32_t kFmtPdfAmendmentCopies = 0x400;
inline constexpr uint32_t kFmtKeepPdfFiles = 0x800;
inline constexpr uint32_t kFmtOmitOtherHeaderFooter = 0x1000;
inline constexpr uint32_t kFmtBookmarkSections = 0x2000;
inline constexpr uint32_t kFmtCombinePdf = 0x4000;
inline constexpr uint32_t kFmtTocInCombinedPdf = 0x8000;
inline constexpr uint32_t kFmtNumberTocBookmark = 0x10000;
inline constexpr uint32_t kFmtNumberSectionBookmark = 0x20000;
inline constexpr uint32_t kFmtDivision00 = 0x40000;
inline constexpr uint32_t kFmtNoOrphanControl = 0x80000;
inline constexpr uint32_t kFmtBlackOnly = 0x100000;
inline constexpr uint32_t kFmtMasterFormat2010 = 0x10000000;
inline constexpr uint32_t kFmtNoBorders = 0x20000000;
inline constexpr uint32_t kFmtThinBorders = 0x40000000;

}  // namespace print_bits
