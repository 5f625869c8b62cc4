#pragma once
// The system clipboard behind the layer's clipboard: texts cross as Windows-1252, files as
// local file URLs of their host paths.

namespace ui {

// Makes the system clipboard the layer's clipboard store (needs the QApplication; the
// in-memory store comes back when the application ends).
void InstallQtClipboard();

}  // namespace ui
