// Writes one report file in a process of its own, so a test can end it at a fault point:
//   report_writer <page|book|copy>
// writes the tests' small report of two columns from C:\R\in.txt over C:\R\out.htm or
// C:\R\out.xlsx, or moves C:\R\new.htm over C:\R\out.htm as an export does. Exit code 0
// when it was written.
#include <string>

#include "explorer/reports/ExportDialog.h"
#include "explorer/reports/clsWebExcel.h"
#include "explorer/reports/tests/report_definition.h"
#include "platform/ui.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    ui::SetHandler(ui::MakeBatchHandler());
    const std::string mode = argv[1];
    if (mode == "copy") {
        Reports::ExportResult result;
        result.CopyAndThenDelete(report_test::kFolder, "new.htm", report_test::kFolder, "out.htm", "Web");
        return result.Attachments().empty() ? 1 : 0;
    }
    Reports::clsWebExcel w;
    Reports::WebExcel_Specs specs = report_test::ReportSpecs(mode == "page", mode == "book");
    specs.HTM_DoNotOverwrite = false;
    specs.XLS_DoNotOverwrite = false;
    report_test::DefineReport(w, specs, 2);
    return w.IsEverythingReadyToGo() && w.CreateTheFiles(0) ? 0 : 1;
}
