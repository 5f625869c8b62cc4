#pragma once
// The spell engine bound as the application binds it (the tag library and the engine's
// library from the program folder, the engine installed), and how often a check showed
// its dialog.
#include <memory>

#include "editor/core/editor_app.h"
#include "editor/core/library_bindings.h"
#include "editor/core/spell_engine.h"
#include "platform/ui.h"
#include "testkit/sandbox.h"

namespace editor_view_test {

class SpellEngineBinding {
protected:
    void Start() {
        tagLib = std::make_unique<editor::CQmTagLibDll>();
        editor::CQMEditorApp::SetTagLib(tagLib.get());
        library = std::make_unique<editor::CSpellEngineDll>();
        engine = std::make_unique<editor::SpellEngine>(*library);
        editor::SetSpellEngine(engine.get());
    }
    void Stop() {
        editor::SetSpellEngine(nullptr);
        engine.reset();
        library.reset();
        editor::CQMEditorApp::SetTagLib(nullptr);
        tagLib.reset();
    }
    static int WordsAsked(testkit::Sandbox& box) {
        int n = 0;
        for (const ui::Prompt& p : box.Ui().Prompts()) n += p.formName == "SpellCheckDialog" ? 1 : 0;
        return n;
    }

    std::unique_ptr<editor::CQmTagLibDll> tagLib;
    std::unique_ptr<editor::CSpellEngineDll> library;
    std::unique_ptr<editor::SpellEngine> engine;
};

}  // namespace editor_view_test
