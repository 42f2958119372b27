/*
 * Shows either an address as text or the readable text of a packaged HTML page inside a drawn
 * frame. A load is first recorded, then ends in showing the address itself, in showFile, or in a
 * refusal; showFile reads the page and passes it through visibleText before the label gets it. The
 * member file_ stays non-empty only while a packaged page is shown, and reload relies on that to
 * choose between reading the page again and repeating the address. The label is not a child node,
 * so sizeChanged must keep its dimensions in step and draw must paint it.
 */
#include "engine/ui/WebView.h"

#include <cctype>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace engine::ui {

namespace {
constexpr const char* kAssetPrefix = "file:///android_asset/";
constexpr const char* kFilePrefix = "file://";
constexpr float kBorder = 2;
constexpr float kPadding = 8;

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The corners are transformed one by one, in order around the rectangle, so the bar follows a
// rotated or scaled panel.
void fill(Renderer& renderer, const AffineTransform& world, const Rect& r, Color4B color) {
    TexturedQuad quad;
    quad.corners = {world.apply({r.minX(), r.minY()}), world.apply({r.maxX(), r.minY()}),
                    world.apply({r.maxX(), r.maxY()}), world.apply({r.minX(), r.maxY()})};
    quad.color = color;
    renderer.drawQuad(quad);
}
}  // namespace

WebViewPtr WebView::create() {
    return std::make_shared<WebView>();
}

WebView::WebView() : label_(Label::create("", "", 18)) {
    setAnchorPoint({0.5f, 0.5f});
    label_->setTextColor({40, 40, 40, 255});
}

void WebView::sizeChanged() {
    const Size s = contentSize();
    // A panel narrower than twice the padding would give a negative size: width 10 makes 10 - 16 =
    // -6, which is clamped to 0.
    label_->setDimensions(std::max(0.f, s.width - 2 * kPadding), std::max(0.f, s.height - 2 * kPadding));
}

void WebView::show(const std::string& text) {
    label_->setString(text);
}

void WebView::loadURL(const std::string& url) {
    requests_.push_back(url);
    if (startsWith(url, kAssetPrefix)) {
        showFile(url.substr(std::char_traits<char>::length(kAssetPrefix)));
        url_ = url;
        return;
    }
    if (startsWith(lower(url), kFilePrefix)) {
        HC_LOG(Warn) << "web view refuses the file address " << url;
        return;
    }
    url_ = url;
    file_.clear();
    show(url);
}

void WebView::loadFile(const std::string& path) {
    requests_.push_back(path);
    url_ = path;
    showFile(path);
}

void WebView::reload() {
    if (!file_.empty())
        showFile(file_);
    else if (!url_.empty())
        show(url_);
}

void WebView::showFile(const std::string& packaged) {
    // Any ".." in the path is refused before the file system is asked. On failure the path itself
    // is shown and file_ is emptied, so loadedFile reports no page.
    if (packaged.find("..") != std::string::npos || !FileUtils::instance().isFileExist(packaged)) {
        HC_LOG(Warn) << "web view finds no page " << packaged;
        file_.clear();
        show(packaged);
        return;
    }
    file_ = packaged;
    show(visibleText(FileUtils::instance().getStringFromFile(packaged)));
}

std::string WebView::visibleText(const std::string& html) {
    std::string text;
    // Lowering works byte by byte and keeps the length, so an index into html is valid in low too.
    const std::string low = lower(html);
    std::size_t i = 0;
    while (i < html.size()) {
        if (html[i] == '<') {
            // A browser shows the title in its own bar, not on the page: the page's heading says it once.
            for (const char* skipped : {"script", "style", "title"}) {
                const std::string open = std::string("<") + skipped;
                if (low.compare(i, open.size(), open) == 0) {
                    const std::size_t close = low.find(std::string("</") + skipped, i);
                    // Moving to the closing tag lets the code below consume it like any other tag.
                    // Without a closing tag, the rest of the page is dropped.
                    i = close == std::string::npos ? html.size() : close;
                    break;
                }
            }
            const std::size_t end = html.find('>', i);
            const std::string tag = low.substr(i, end == std::string::npos ? std::string::npos : end - i);
            // These are prefix tests, so "<p" also matches "<pre" and "<h" matches "<hr". Surplus
            // line breaks do no harm, since the tidying folds them.
            if (tag.rfind("<br", 0) == 0 || tag.rfind("<p", 0) == 0 || tag.rfind("</p", 0) == 0 ||
                tag.rfind("<div", 0) == 0 || tag.rfind("</div", 0) == 0 || tag.rfind("<li", 0) == 0 ||
                tag.rfind("<h", 0) == 0 || tag.rfind("</h", 0) == 0 || tag.rfind("<tr", 0) == 0)
                text += '\n';
            i = end == std::string::npos ? html.size() : end + 1;
            continue;
        }
        if (html[i] == '&') {
            static const std::pair<const char*, const char*> entities[] = {{"&nbsp;", " "},  {"&amp;", "&"},
                                                                           {"&lt;", "<"},    {"&gt;", ">"},
                                                                           {"&quot;", "\""}, {"&#39;", "'"}};
            bool replaced = false;
            for (const auto& [name, value] : entities) {
                const std::size_t n = std::char_traits<char>::length(name);
                if (low.compare(i, n, name) == 0) {
                    text += value;
                    i += n;
                    replaced = true;
                    break;
                }
            }
            // An entity not in the table falls through and its "&" is copied as it stands. Decoded
            // text is not scanned again: "&amp;lt;" becomes "&lt;".
            if (replaced) continue;
        }
        text += html[i] == '\r' || html[i] == '\t' ? ' ' : html[i];
        ++i;
    }
    // Tidy the spaces: one space between words, no blank lines, no spaces at line ends.
    std::string tidy;
    // Starting as if after a line break drops leading blanks. A space is only remembered until a
    // visible character follows: " a  b \n\n c" becomes "a b\nc".
    bool space = false, newline = true;
    for (char c : text) {
        if (c == '\n') {
            if (!newline) tidy += '\n';
            newline = true;
            space = false;
        } else if (c == ' ') {
            space = !newline;
        } else {
            if (space) tidy += ' ';
            tidy += c;
            space = newline = false;
        }
    }
    while (!tidy.empty() && (tidy.back() == '\n' || tidy.back() == ' '))
        tidy.pop_back();
    return tidy;
}

void WebView::draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) {
    const Size s = contentSize();
    if (s.width <= 0 || s.height <= 0) return;
    const std::uint8_t a = context.opacity;
    fill(renderer, world, {0, 0, s.width, s.height}, {250, 250, 250, a});
    const Color4B frame{90, 90, 90, a};
    fill(renderer, world, {0, 0, s.width, kBorder}, frame);
    fill(renderer, world, {0, s.height - kBorder, s.width, kBorder}, frame);
    fill(renderer, world, {0, 0, kBorder, s.height}, frame);
    fill(renderer, world, {s.width - kBorder, 0, kBorder, s.height}, frame);
    renderer.pushClipRect(
        world.applyRect({kPadding, kPadding, s.width - 2 * kPadding, s.height - 2 * kPadding}));
    label_->draw(renderer, world * AffineTransform::translation(kPadding, kPadding), context);
    renderer.popClipRect();
}

}  // namespace engine::ui
