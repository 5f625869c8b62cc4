#pragma once
// The word processor that publishing drives, as the members of its automation interface
// that publishing uses. Every call may raise a vb::Error as the word processor reports
// it. Which publisher exists is installed at start; without one there is nothing to
// publish with.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace WordPublishing {

constexpr std::int16_t kWindowMinimised = 2;
constexpr std::int32_t kFormatDocument = 0;

// The document just opened (the application's ActiveDocument).
class Document {
public:
    virtual ~Document() = default;
    virtual void SetAttachedTemplate(const std::string& templatePath) = 0;
    virtual void SetAttachedTemplateSaved(bool saved) = 0;
    virtual void UpdateStyles() = 0;
    // Runs the template's macro of that name with its one page-number argument.
    virtual void RunMacro(const std::string& name, std::int16_t page) = 0;
    virtual void SaveAs(const std::string& path, std::int32_t fileFormat) = 0;
    virtual void Close() = 0;
};

// One application instance, created anew for each publishing run.
class Application {
public:
    virtual ~Application() = default;
    virtual void SetVisible(bool visible) = 0;
    virtual std::string Version() const = 0;
    // Documents.Open with the file name alone; the document becomes the active one.
    virtual void Open(const std::string& path) = 0;
    virtual Document& ActiveDocument() = 0;
    virtual void SetNormalTemplateSaved(bool saved) = 0;
    virtual void SetWindowState(std::int16_t state) = 0;
    virtual void Quit() = 0;
};

using PublisherFactory = std::function<std::unique_ptr<Application>()>;

// Installs the publisher; the previous one is returned.
PublisherFactory SetPublisher(PublisherFactory factory);
// True when a publisher is installed.
bool PublisherExists();
// A new application of the installed publisher; null when there is none.
std::unique_ptr<Application> CreateApplication();

}  // namespace WordPublishing
