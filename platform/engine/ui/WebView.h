#pragma once
// The desktop stand-in of a web view: a framed panel of its size that shows the address it was asked to load,
// or the visible text of a packaged page (tags stripped), clipped to the frame. It records every load, never
// fetches anything and never runs scripts. "file:///android_asset/<path>" names the packaged <path>; other
// file URLs are refused.
#include <string>
#include <vector>

#include "engine/text/Label.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class WebView;
using WebViewPtr = std::shared_ptr<WebView>;

class WebView : public Widget {
public:
    static WebViewPtr create();
    WebView();

    void loadURL(const std::string& url);
    // A packaged file over the search paths.
    void loadFile(const std::string& path);
    void reload();
    // The last address or file asked for ("" before any).
    const std::string& url() const { return url_; }
    // Every load asked for, in order (refused ones included).
    const std::vector<std::string>& requests() const { return requests_; }
    // The packaged file shown, "" when an address (or nothing) shows.
    const std::string& loadedFile() const { return file_; }
    void setScalesPageToFit(bool on) { scalesPageToFit_ = on; }
    bool scalesPageToFit() const { return scalesPageToFit_; }
    // What the panel shows.
    const std::string& shownText() const { return label_->string(); }

    // The visible text of an HTML page: scripts, styles, the title and tags dropped, entities and spaces tidied.
    static std::string visibleText(const std::string& html);

    void draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) override;

protected:
    void sizeChanged() override;

private:
    void showFile(const std::string& packaged);
    void show(const std::string& text);

    std::string url_;
    std::string file_;
    std::vector<std::string> requests_;
    bool scalesPageToFit_ = false;
    LabelPtr label_;
};

}  // namespace engine::ui
