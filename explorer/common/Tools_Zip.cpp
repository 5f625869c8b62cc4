/*
 * Drives the zip and unzip controls purely through their numbered properties. A command first
 * writes a table of known values, then the properties it needs, and last the action, after which
 * the result code is read from the control. The control is the state shared by all steps, so a
 * value left from an earlier command would affect the next one if the table were not written
 * first. UnZIPFiles chains two such commands, the check and the extraction.
 */
#include "explorer/common/Tools_Zip.h"

#include <span>

#include "explorer/base/TraceScope.h"

namespace Tools {

namespace {

using DebugTrace::TraceScope;
using win::zip::DispId;
using win::zip::UnzipControl;
using win::zip::Value;

// One property, by its number in the control, and the value it is put back to.
struct Reset {
    DispId id;
    Value value;
};

// The tables below copy these values when the program starts, so the constants have to stay above
// them in this file. The zero is explicitly a 16-bit number, distinct from false.
const Value kFalse = false;
const Value kTrue = true;
const Value kZero = std::int16_t{0};
const Value kEmpty = std::string();

// The known values of the unzip control, in the order they are written.
const Reset kUnzipReset[] = {
    {34, kZero},           {5, kFalse},  {19, kFalse}, {21, kEmpty}, {20, kFalse}, {4, kEmpty},  {18, kFalse},
    {24, kZero},           {2, kEmpty},  {8, kFalse},  {6, kFalse},  {22, kFalse}, {7, kFalse},  {15, kTrue},
    {13, kTrue},           {10, kFalse}, {11, kFalse}, {14, kTrue},  {16, kZero},  {17, kEmpty}, {12, kFalse},
    {3, std::int16_t{-1}}, {23, kZero},  {9, kFalse},  {33, kZero},  {28, kZero},  {29, kZero},  {30, kZero},
    {27, kZero},           {31, kEmpty}, {32, kEmpty}, {25, kZero},  {26, kZero},  {1, kEmpty},  {35, kFalse},
    {42, kEmpty},          {50, kZero},  {49, kZero},
};

// The known values of the zip control, in the order they are written.
const Reset kZipReset[] = {
    {39, kZero},  {19, kFalse}, {21, kFalse}, {3, kFalse},  {20, kEmpty}, {8, std::int16_t{5}}, {18, kFalse},
    {22, kEmpty}, {15, kFalse}, {32, kFalse}, {30, kFalse}, {6, kFalse},  {34, kEmpty},         {33, kFalse},
    {27, kEmpty}, {26, kFalse}, {12, kFalse}, {13, kFalse}, {16, kFalse}, {25, kEmpty},         {24, kFalse},
    {29, kFalse}, {14, kFalse}, {2, kEmpty},  {4, kFalse},  {35, kFalse}, {5, kFalse},          {36, kZero},
    {28, kFalse}, {17, kFalse}, {23, kFalse}, {10, kFalse}, {9, kFalse},  {7, kFalse},          {31, kEmpty},
    {11, kEmpty}, {1, kEmpty},  {37, kZero},  {51, kFalse}, {53, kEmpty}, {57, kEmpty},
};

void Write(win::zip::Control& control, std::span<const Reset> values) {
    // Values are written one by one in table order, so moving an entry changes the order in which
    // the control receives them.
    for (const Reset& reset : values) control.Put(reset.id, reset.value);
}

}  // namespace

void initUNZIPCmdStruct(UnzipControl& control) {
    TraceScope trace(3, "Tools:Sub initUNZIPCmdStruct");
    Write(control, kUnzipReset);
}

void initZIPCmdStruct(win::zip::ZipControl& control) {
    TraceScope trace(3, "Tools:Sub initZIPCmdStruct");
    Write(control, kZipReset);
}

std::int16_t CheckZIPFile(UnzipControl& control, const std::string& archive) {
    // The reset has to come before the archive name, as it would overwrite properties that were
    // set earlier.
    initUNZIPCmdStruct(control);
    control.Put(UnzipControl::ZIPFile, archive);
    // Writing the action starts the command, so it comes after all its inputs and before the
    // result code is read.
    control.Put(UnzipControl::ActionDZ, UnzipControl::kCheck);
    return control.GetShort(UnzipControl::ErrorCode);
}

std::int16_t ExtractZIPFiles(UnzipControl& control, const std::string& archive, const std::string& destination,
                             const std::string& filter, bool questions, bool progress, bool overwrite) {
    // This second reset also clears what CheckZIPFile set, which is why the archive is passed and
    // written again.
    initUNZIPCmdStruct(control);
    control.Put(UnzipControl::ZIPFile, archive);
    control.Put(UnzipControl::Destination, destination);
    control.Put(UnzipControl::Filespec, filter);
    control.Put(UnzipControl::NoDirectoryNamesFlag, false);
    control.Put(UnzipControl::UnZipSubOptions, std::int16_t{1});
    if (progress) {
        // The bit for progress is added to the value read back, so the options become 1 | 2 = 3
        // with progress and stay 1 without it.
        const std::int16_t options = control.GetShort(UnzipControl::UnZipSubOptions);
        control.Put(UnzipControl::UnZipSubOptions, static_cast<std::int16_t>(options | 2));
    }
    control.Put(UnzipControl::OverwriteFlag, overwrite);
    control.Put(UnzipControl::MessageCallbackFlag, questions);
    control.Put(UnzipControl::MinorStatusFlag, progress);
    // The flags above must be in place by now, because the extraction starts with this write.
    control.Put(UnzipControl::ActionDZ, UnzipControl::kExtract);
    return control.GetShort(UnzipControl::ErrorCode);
}

std::int16_t UnZIPFiles(UnzipControl& control, const std::string& archive, const std::string& destination,
                        const std::string& filter, bool questions, bool progress, bool overwrite) {
    TraceScope trace(3, "Tools:Function UnZIPFiles");
    // A failed check returns its own code and nothing is extracted; the destination is not even
    // handed to the control.
    if (const std::int16_t code = CheckZIPFile(control, archive); code != 0) return code;
    return ExtractZIPFiles(control, archive, destination, filter, questions, progress, overwrite);
}

}  // namespace Tools
