#pragma once
// The editor's document: one section, document or other file held as tagged text with
// its element list, the file handle that keeps the file locked while it is open, and the
// section file reader and writer in the SGML and XML forms.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/document.h"
#include "editor/core/main_frame_values.h"
#include "editor/core/reference_list.h"
#include "editor/core/sgml_buffer.h"
#include "editor/core/table_grid.h"
#include "editor/core/undo_recorder.h"
#include "platform/win_types.h"

namespace editor {

// The root names and tag definition files of the three file kinds, in kind order.
constexpr const char* kRootNames[] = {"SEC", "DOC", "OTH"};
constexpr const char* kTagFiles[] = {"SECTION.INI", "DOCUMENT.INI", "OTHER.INI"};
// The room of the work buffer the tailoring option names are collected in.
constexpr std::size_t kTailoringListSize = 9212;

// What a head names: root, tag definition file and root tag text.
struct SectionHead {
    std::string root;
    std::string tagFile;
    std::string rootTag;
    bool xml = false;
};

// The offset of the root begin tag in a head text, or 0 when it is no section file head.
int ParseSectionHead(std::string_view head, SectionHead& out);

// The tag definition file a DOCTYPE names, spelled as the system spells it; empty for a
// name other than the three known ones.
std::string KnownTagFile(std::string_view name);

// An include's file name as the reader takes it from the text after "FILE=": trailing "/",
// ">", blanks and quotes trimmed, then leading quotes and blanks.
std::string IncludeFileName(std::string_view value);

// A bare file name, which alone names a file of the including document's folder: no
// folder, drive or parent part.
bool IsBareFileName(std::string_view name);

class CQMEditorDoc : public CDocument, public TSGMLBuffer {
public:
    CQMEditorDoc();
    ~CQMEditorDoc() override;

    // Opening (a null path starts a new document).
    int OpenFile(const char* path);
    // Opens a file's bytes that the caller holds as OpenFile opens the file: head, body,
    // repair and all that follows, the path naming the file (its folder holds the include
    // files read); the file itself is neither read nor held, no backup copy is kept, and
    // bytes without a section head are refused (no other program is offered for them).
    int OpenBytes(const std::string& path, std::string_view bytes);
    int OnOpenDocument(const char* path) { return OpenFile(path); }
    int OnNewDocument() { return OpenFile(nullptr); }
    void ClassifyFileName(const std::string& path);
    void ReadReportOptions(const std::string& path);
    int NewFile(const std::string& path);
    int LockFile(const std::string& path);
    // The length of the file the document holds open.
    int OpenLength() const;
    int ReadHead(const std::string& path);
    // Takes the tag file a parsed head names; 0 (the file closed) for an unknown one.
    int TakeHead(const SectionHead& parsed);
    int OfferOtherApplication(const std::string& path);
    int ReadBody(const std::string& path, bool& controlBytes);
    // The body after the head read into the buffer: the root's trailer kept apart, reserved
    // bytes made blanks (`controlBytes` set when there were any), tags and text parsed.
    void ReadBodyText(std::string body, bool& controlBytes);
    int FinishLoad(const std::string& path, bool controlBytes, bool showMessages);
    int ConvertPlainFile(const std::string& path, int kind);
    static int GetValidationLogPath(const std::string& path, std::string& out, std::size_t size);
    // Validates the text as the file at `path` into its log, after closing the log where
    // a window of the editor holds it: 1 valid, 0 errors logged, -1 the log could not be
    // written, -2 the log's window stayed open.
    int ValidateIntoLog(const std::string& path, const std::string& log);
    // Asks whether to see the log of errors found, titled with the file's name; the log is
    // deleted when the answer is No. True for Yes.
    static bool AskToSeeValidationLog(const std::string& path, const std::string& log);
    bool IsReadOnlySwitch() const { return readOnlySwitch_; }

    // Saving.
    int OnSaveDocument(const char* path);
    int SaveFile(const std::string& path);
    void SetPathName(const std::string& path) override;
    void UpdateTitle(const std::string& path);

    // The section file writer: the text from `start` appended to `out`; a head first when
    // `headLength` is 0. Answers the head length.
    int WriteBody(std::string& out, int headLength, int start);
    std::string EscapeXmlText(std::string_view text, bool blanks) const;
    int ParseFileHead(std::string_view head, SectionHead& out);

    // Editing: queries of the elements at a position, revision marking with ADD and DEL
    // elements, typing and deleting with undo records, and plain text of a range.
    void SetUndoRecorder(UndoRecorder* undo) { undo_ = undo; }
    bool RevisionMarking() const { return revisionMarking_; }
    void SetRevisionMarking(bool on) { revisionMarking_ = on; }
    bool ReferencesValid() const { return referencesValid_; }
    void SetReferencesValid(bool valid) { referencesValid_ = valid; }
    bool IsInsideTag(std::string_view name, int position) const;
    StackEntry* FindEnclosingTag(std::string_view name, int position) const;
    StackEntry* FindEnclosingEntry(const StackEntry::Predicate& predicate, int position) const;
    bool IsInAddedText(int position) const;
    bool IsInDeletedText(int position) const;
    void MarkRevisionRanges();
    // Marks them again only when the element list changed since they were last marked.
    void RefreshRevisionRanges();
    int EncloseInTags(const std::string& beginTag, const std::string& endTag, int position, int endPosition,
                      bool notify);
    int RemoveTag(int& position, bool undo, bool notify);
    int PutChar(int position, char c, bool insert) override;
    int DeleteChar(int& position, bool undo, int key, bool notify);
    int CopyTextWithoutTags(char* buffer, int size, int from, int to, bool terminate) const;

    // Inserting and deleting strings and ranges, the tagged text of a range, entries moved
    // in and out by the undo store, and undo and redo through it.
    using TSGMLBuffer::InsertString;
    // The text's tags become entries and markers; its reserved bytes become blanks.
    int InsertString(int position, std::string_view text, bool insert, bool notify);
    // InsertString for a text a person gives (a replacement, the clipboard, a file): a tag
    // whose partner is not in the text is left out, as the tag repair removes one when a
    // file opens, so every element it adds has its begin and its end; carriage returns and
    // line feeds, which a reader drops, are left out too, and no-break spaces, which a
    // reader decodes as blanks, are blanks.
    int InsertPairedString(int position, std::string_view text, bool insert, bool notify);
    // InsertString for the document's own text put back changed (its letters' case): a text
    // that reads as a tag stays text, as it was before the change.
    int InsertPlainString(int position, std::string_view text, bool insert, bool notify);
    std::optional<std::string_view> SplitAtKnownTag(std::string_view& text, std::string& tag);
    int DeleteBlock(int& start, int& end, bool undo, bool notify, bool invalidate);
    // Whether deleting the range changes only text: no marker in it, neither end in deleted text.
    bool IsPlainRange(int start, int end) const;
    // Many plain ranges replaced at once by a person's text without tags, revision marking
    // off: the text, undo records and notices one DeleteBlock and InsertPairedString after
    // the other give, in one pass over the text. The offset after the last text put in, -1 when none was.
    int ReplacePlainRanges(const std::vector<std::pair<int, int>>& ranges, std::string_view text);
    int GetClipboardText(char* buffer, int size, int from, int to, bool terminate);
    void PutString(int position, std::string& text, bool insert);
    void RemoveText(int offset, int count) { DeleteBytes(offset, count, false); }
    int InsertEntryAt(int position, StackEntry* entry);
    StackEntry* RemoveEntryAt(int position, int length, const char* expectedMarker);
    int Undo();
    int Redo();
    void AddTableUndo(QMCug* grid, int kind, int column, int row, int column2, int row2,
                      std::unique_ptr<TableRecordData> data);
    void AddCellEditUndo(QMCug* grid, int column, int row, std::string_view oldText);

    // Range tagging: wrapping a range in a tag pair, taking pairs of a tag out of a range
    // and deleting whole elements of a tag in it.
    int WrapRangeInTag(const std::string& beginTag, int& start, int& end, bool repeat, bool invalidate);
    int UnwrapTagInRange(const std::string& beginTag, int& start, int& end, bool repeat, bool search);
    int DeleteElementsInRange(const std::string& beginTag, int& start, int& end, bool repeat, bool invalidate,
                              bool tables);
    bool CompareBeginTag(const StackEntry* entry, const std::string& beginTag) const;

    // Tables: the workbook block after a TAB begin tag read into a grid (kept as read
    // when no grid can be had), the markup written back, and the grid of an entry.
    int ReadTable(std::string_view after, StackEntry* entry);
    // What the workbook block opening the text after a TAB begin tag takes of it, with the
    // line ends after the block; 0 when no block opens it. `block` gets the block itself.
    static std::size_t TableBlockLength(std::string_view after, std::string_view* block = nullptr);
    // Whether a tag is the begin tag of a table, which a workbook block may follow.
    bool OpensTable(std::string_view tag);
    std::string WriteTable(const StackEntry* entry) const;
    int WriteTableToString(char* buffer, int size, const StackEntry* entry) const;
    QMCug* GridOf(const StackEntry* entry) const;
    // Where an entry's marker stands in the text, -1 when it is not there.
    int MarkerPosition(const StackEntry* entry) const;
    bool HasTableContent(const StackEntry* entry) const;
    bool ValidateTableCells(const StackEntry* table,
                            const std::function<void(const std::string&, int, int)>& report) override;

    // Structure services: searches that pass over hidden elements, the last visible
    // element of a kind, hidden positions, outline comparison, the tailoring option table,
    // the table grids and showing everything before a save.
    int FindText(std::string_view search, int offset, int* endOffset, std::uint32_t options, bool* inDeleted) override;
    // The search that also looks in the cells of each table it meets: a hit in a grid is
    // reported at its table's begin marker (end: after the marker) with the grid in
    // `grid`. The grid given in goes on from its highlight when the search starts inside
    // its table (after its begin marker, up to its end marker); every other table is
    // searched from its first cell.
    int FindText(std::string_view search, int offset, int* endOffset, std::uint32_t options, bool* inDeleted,
                 QMCug** grid);
    int FindAnyOf(std::string_view set, int offset) override;
    int FindAnyOfBackward(std::string_view set, int from, int to) override;
    int FindLastMatchingTag(const StackEntry::Predicate& predicate, bool afterMarker) const;
    int IsInHiddenElement(int& position, bool move) const;
    std::int16_t CompareOutlinePositions(int a, int b) const;
    int GetTailoringOptionCount() const { return static_cast<int>(tailoringOptions_.size()); }
    int LoadTailoringOptions(std::string_view list, bool merge);
    void RefreshTailoringOptions();
    void ReportTailoringFailure(const char* word);
    bool RemoveHiddenOptions(std::string_view list, std::string* out, bool* removed) const;
    void FilterTagOptions(std::string& tagText) const;
    void ShowAllHidden(bool showOptions, int* states, int size);
    int RegisterTable(QMCug* grid);
    int UnregisterTable(QMCug* grid);
    bool HasTables() const { return hasTables_; }
    // The grid of a table just inserted, of the size and borders given: null when none
    // could be made.
    QMCug* BindNewTable(StackEntry* entry, int columns, int rows, int borders, int borderStyle, int headerRows,
                        int reservedLines);
    // Whether the grid is one of the document's (a grid goes with its element).
    bool OwnsGrid(const QMCug* grid) const;
    // While set, the display lines do not follow text moves.
    void SetStopLineMoves(int stop) { stopLineMoves_ = stop; }
    void OnTextMoved(int delta, int position) override;
    int OnTextInvalidated(int offset) override;

    // Report documents: the kind (0 to 10, -1 for none), the tag whose content is the
    // lookup key (null for none; a kind of -1 is the document's) and the lookup mode.
    int GetLookupKind() const;
    const char* GetLookupTagName(int kind, bool sectionReport) const;
    int GetLookupMode(int kind) const;
    // The Option and Format words of the project's last print configuration, for a report.
    const std::array<std::uint32_t, 2>& ReportOptions() const { return reportOptions_; }
    // The reference list of the Reference Article (part 1's REF blocks): built when asked
    // and missing, or when stale unless a stale list will do; null when there is none.
    QmRef* GetArticleReferences(bool build, bool keepStale);
    int BuildArticleReferences(bool force);
    const std::string& SectionTitle() const { return sectionTitle_; }

    // State the format depends on.
    const std::string& TagFile() const { return tagFile_; }
    int HeadLength() const { return headLength_; }
    bool IsReadOnly() const { return (access_ & 0x40000000u) == 0; }
    win::HANDLE FileHandle() const { return file_; }
    int BackupState() const { return backupState_; }
    void SetBackupState(int state) { backupState_ = state; }
    bool BackupsEnabled() const { return backupsEnabled_; }
    bool IsValidationLog() const { return validationLog_; }
    bool IsReferenceFile() const { return referenceFile_; }
    const std::string& Trailer() const { return trailer_; }
    std::vector<TailoringOptionEntry>& TailoringOptions() { return tailoringOptions_; }

    // Automatic backups beside the file: "$" the timed copy, "!" the previous version.
    static std::string BackupName(const std::string& path, char last);
    int CheckForBackup(const std::string& path);
    int WriteBackupCopy();
    void AutoBackup();
    std::int64_t LastBackup() const { return lastBackup_; }
    void SetLastBackup(std::int64_t when) { lastBackup_ = when; }

private:
    struct Include {
        std::string name;
        bool read = false;
    };
    const EditorOptions& Options() const;
    const MainFrameValues& Frame() const;
    std::string RootName() const;
    // The document's path, or while it opens the path it is opened from, and its folder.
    const std::string& OwnPath() const;
    std::string FolderOf() const;
    // Whether an include so named has a file the document reads and writes: a bare name (a
    // file of the document's folder), never the document's own file.
    bool IsIncludeFile(std::string_view name) const;
    void CloseFile();
    void SetAccess(bool writable);
    int ReadHeadBytes(SectionHead& parsed);
    // The open of OpenFile (bytes null) or OpenBytes, and its reading of head and body.
    int Open(const std::string& path, const std::string_view* bytes);
    int ReadHeadAndBody(const std::string& path, const std::string_view* bytes, bool& controlBytes);
    // The work buffer of an open or a refresh; "Error allocating memory for document."
    // when it cannot be had (fault point "editor.alloc").
    bool ReserveWorkBuffer(std::string& buffer);

    // Reading.
    // The offset of the end tag that closes the root begin tag at the head of the body;
    // npos when the root is never closed.
    std::size_t RootEndOffset(std::string_view body, const std::string& root);
    int ParseSegment(const std::string& body, std::size_t from, std::size_t to, int depth);
    void AddTag(const std::string& tag, const std::string& body, std::size_t tagEnd, std::size_t& resume, int depth);
    void ReadIncludeFile(const std::string& tag, int depth);
    // The include's begin tag as an entry, kept with its name and whether its file was
    // read; false when the tag table defines no include tag. Its end tag after its text.
    bool BeginInclude(const std::string& name, bool read);
    void EndInclude();

    // Writing.
    std::string HeadText(bool xml, bool convertedFile) const;
    std::string XmlRootTag() const;
    std::string EndTagText(const StackEntry* e, bool xml) const;
    std::string BeginTagText(const StackEntry* e, bool xml) const;
    std::string ApplyEntityRule(std::string tag, const StackEntry* e, bool xml) const;
    std::string EscapeSgmlText(std::string_view text) const;
    int DroppedEnd(int markerPos, bool whiteOnly, int& breaks) const;
    bool WriteIncludeFile(const StackEntry* e, int after, std::string& name);
    int TabsSetting();
    // The steps of WriteBody, each on the writer's state; those answering a bool answer
    // false when the writing ends (the root end tag of an include file written).
    struct BodyWriter;
    BodyWriter TakeWriteOptions(std::string& out, int start) const;
    // The new head (and an include file's root begin tag); answers the head's length.
    int WriteHead(BodyWriter& w);
    // A marker token: its tag, an include's tag and file, or nothing for a dropped element.
    bool WriteMarker(BodyWriter& w);
    // The end tag of an end marker (an entry-less marker writes nothing).
    bool WriteEndMarker(BodyWriter& w, StackEntry* e);
    // The include's text written to its own file, its tag here; the walk goes on after
    // the include's end marker.
    void WriteInclude(BodyWriter& w, const StackEntry* e);
    // The strip rule: when the element is skipped with its content, its line breaks written
    // again unless STRIPLINES is on, and their count (-1 when the element stays).
    int DropElement(BodyWriter& w, const StackEntry* e, bool wasAfterText);
    // The offset past the element at `at` when the strip rule drops it, else -1; its breaks.
    int DroppedAt(const BodyWriter& w, const StackEntry* e, int at, int& breaks) const;
    // The offset after the elements from `at` on that leave nothing in the file: hidden ones
    // (but for a note or header), and those dropped with no line break written for them.
    int AfterLeftOut(const BodyWriter& w, int at) const;
    // The bytes of [from, to) as the file read again holds them: the hidden elements and
    // those the strip rule drops left out (a note or header as its token).
    std::string WithoutLeftOut(const BodyWriter& w, int from, int to) const;
    // The line breaks written in place of the element dropped at `at` (0 for none, or when
    // STRIPLINES is on), `past` set after it.
    int BreaksInPlaceOf(const BodyWriter& w, int at, int& past) const;
    // Whether the piece written before `at` ends with a line break once the hidden elements
    // and those the strip rule drops are left out: read again, the word goes on past them,
    // and it takes its blanks and the line break after it into its token.
    bool BreakAfterLeftOut(const BodyWriter& w, std::string_view piece, int at);
    // CR LF before a section reference whose content would pass the line width.
    void BreakBeforeReference(BodyWriter& w, const StackEntry* e);
    void WriteBeginMarker(BodyWriter& w, const StackEntry* e);
    // A text token, escaped for the form, with the line end it takes.
    bool WriteText(BodyWriter& w, std::string piece, int n);
    // After a token ending in a line break: an end marker right behind it, then CR LF.
    bool WriteLineEnd(BodyWriter& w);

    win::HANDLE file_;
    std::uint32_t access_ = 0x80000000u;
    int headLength_ = 0;
    bool headIsXml_ = false;  // attribute values of an XML-form file are escaped
    std::string tagFile_;
    std::string escapeSet_;
    bool backupsEnabled_ = true;
    int backupState_ = 0;
    bool writingBackup_ = false;
    bool validationLog_ = false;
    bool readOnlySwitch_ = false;
    bool referenceFile_ = false;
    int lookupKind_ = 0;
    std::array<std::uint32_t, 2> reportOptions_ = {0, 0};
    std::int64_t lastBackup_ = 0;
    std::string trailer_;
    std::string openingPath_;
    std::map<const StackEntry*, std::string> tables_;
    std::map<const StackEntry*, std::unique_ptr<QMCug>> gridOf_;
    mutable bool tableWriteFailed_ = false;  // a grid wrote no markup during WriteBody
    std::map<const StackEntry*, Include> includes_;
    // The include files being read, outermost first: one that includes itself again is not read.
    std::vector<std::string> includesRead_;
    const StackEntry* includeEnd_ = nullptr;
    std::vector<TailoringOptionEntry> tailoringOptions_;
    int tabs_ = -1;

    // Editing helpers.
    StackEntry* MarkerBefore(int position) const;
    StackEntry* NextEntryAt(int position) const;
    StackEntry* CreateEntryAt(int position, std::string tagText, bool notify);
    void MarkModified();
    void ClearInsideFlags(StackEntry* entry);
    void MarkRevisionFlags();
    void RenumberWhenFlagged();
    StackEntry* InsertTagAt(int position, std::string& tag, bool notify);
    // A known tag of an inserted text with the text before it; `after` is the text after the
    // tag, which a TAB begin's workbook block of `block` bytes opens.
    struct InsertedTag {
        std::string_view before;
        std::string tag;
        std::string_view after;
        std::size_t block = 0;
        bool kept = true;
    };
    // Which tags of an inserted text become elements: all known ones, only those whose partner
    // is in the text too, or none.
    enum class TextTags { kAll, kPaired, kNone };
    int InsertTaggedText(int position, std::string_view text, bool insert, bool notify, TextTags tagsIn);
    std::vector<InsertedTag> SplitAtKnownTags(std::string_view& rest);
    void LeaveOutUnpairedTags(std::vector<InsertedTag>& tags);
    const TagDef* DefinitionOfTag(std::string_view tag, bool& end);
    int InsertTagPair(const std::string& beginTag, int& start, int& end);
    int WrapTransparentRange(const std::string& beginTag, int& start, int& end);
    int SkipEnclosingMarkers(int position, int end) const;
    int FindPieceEnd(int position, int end) const;
    bool IsRangePaired(int start, int end, const TagDef* only) const;
    bool AbsorbPrecedingPair(const std::string& beginTag, int& start, int& end);
    bool AbsorbFollowingPair(const std::string& beginTag, int& start, int& end);
    bool IsEndOf(const StackEntry* entry, const std::string& beginTag, const StackEntry* begin) const;
    int LeaveDeletedElement(int from) const;
    int LastMarkerBefore(int position) const;
    int FirstMarkerFrom(int position, int end) const;
    bool ReachesEnd(int marker, int end) const;
    void RemovePairKeepingText(int at, std::initializer_list<int*> positions);

    StackEntry* ElementAt(int position) const;
    bool MakeGrid(std::string_view block, int reservedLines, StackEntry* entry);

    UndoRecorder* undo_ = nullptr;
    std::vector<QMCug*> grids_;
    bool hasTables_ = false;
    int stopLineMoves_ = 0;
    bool revisionMarking_ = false;
    std::uint64_t markedGeneration_ = ~std::uint64_t{0};
    int markedStyle_ = -1;
    bool referencesValid_ = false;
    std::unique_ptr<QmRef> references_;
    std::string sectionTitle_;
};

}  // namespace editor
