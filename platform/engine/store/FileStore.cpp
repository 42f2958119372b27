/*
 * Reads a JSON settings file into the base class's map at construction and writes the whole map
 * back each time a value changes. Loading feeds the text to a SAX handler that fills a separate
 * map, so one pass serves both a healthy file and a damaged one. After a change, the document is
 * rebuilt from the map and the outcome of the write is recorded. A failed write leaves the values
 * in memory as they were set.
 */
#include "engine/store/FileStore.h"

#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace engine {
namespace {

// Collects the top-level scalar members completed before the first parse error, so a file cut short
// still gives back every value written before the cut.
class SalvageHandler : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit SalvageHandler(std::map<std::string, nlohmann::json, std::less<>>& out) : out_(out) {}

    bool null() override { return scalar(nullptr); }
    bool boolean(bool v) override { return scalar(v); }
    bool number_integer(number_integer_t v) override { return scalar(v); }
    bool number_unsigned(number_unsigned_t v) override { return scalar(v); }
    bool number_float(number_float_t v, const string_t&) override { return scalar(v); }
    bool string(string_t& v) override { return scalar(v); }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return open(true); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_array() override { return close(); }
    bool key(string_t& k) override {
        // Depth 1 is directly inside the outermost container: in {"a":{"b":1},"c":2} the keys a
        // and c are kept and b is passed over.
        if (depth_ == 1) key_ = k;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        failed_ = true;
        return false;
    }
    bool failed() const { return failed_; }

private:
    bool scalar(nlohmann::json v) {
        // Nulls, nested values and the elements of a top-level array are dropped, and a repeated
        // key keeps its later value. {"a":1,"b":[2],"c":null} leaves just a.
        if (depth_ == 1 && topIsObject_ && !v.is_null()) out_.insert_or_assign(key_, std::move(v));
        return true;
    }
    bool open(bool isObject) {
        // Set by the outermost container alone, so a nested array does not stop the members after
        // it from being collected.
        if (depth_ == 0) topIsObject_ = isObject;
        ++depth_;
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }

    std::map<std::string, nlohmann::json, std::less<>>& out_;
    std::string key_;
    int depth_ = 0;
    bool topIsObject_ = false;
    bool failed_ = false;
};

}  // namespace

FileStore::FileStore(std::string path, Kind kind) : path_(std::move(path)), kind_(kind) {
    options_.mode = 0600;
    load();
}

std::string FileStore::defaultSettingsPath() {
    return FileUtils::instance().writablePath() + "settings.json";
}
std::string FileStore::defaultSecretsPath() {
    return FileUtils::instance().configPath() + "secrets.json";
}

// Fills values() directly and not through put(), so opening a store does not call changed() and
// rewrite the file.
void FileStore::load() {
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) return;
    auto bytes = FileUtils::readFileBytes(path_);
    std::string text(bytes.begin(), bytes.end());
    Values salvaged;
    SalvageHandler handler(salvaged);
    const auto first = text.find_first_not_of(" \t\r\n");
    // A lone number or an array is valid JSON too, so parsing without an error is not enough: the
    // text must also open with '{'.
    const bool isObject = first != std::string::npos && text[first] == '{';
    if (nlohmann::json::sax_parse(text, &handler) && !handler.failed() && isObject) {
        values() = std::move(salvaged);
        return;
    }
    const std::string badCopy = path_ + ".bad";
    // Copied now because the next changed() replaces the file at path_, and with it whatever could
    // not be read.
    std::filesystem::copy_file(path_, badCopy, std::filesystem::copy_options::overwrite_existing, ec);
    std::filesystem::permissions(badCopy, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 ec);
    values() = std::move(salvaged);
    HC_LOG(Error) << "settings file " << path_ << " is corrupt; kept " << values().size()
                  << " readable keys, copy of the bad file at " << badCopy;
}

void FileStore::changed() {
    // An explicit object makes an empty store write {} and not null, which load() would take for a
    // damaged file.
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values())
        doc[key] = value;
    std::string error;
    try {
        // dump() throws on text that is not valid UTF-8; the catch below turns that into a failed
        // write with its reason logged.
        lastWriteOk_ = writeFileAtomically(path_, doc.dump(1), options_, &error);
    } catch (const std::exception& e) {
        lastWriteOk_ = false;
        error = e.what();
    }
    if (!lastWriteOk_) {
        HC_LOG(Error) << "cannot save settings to " << path_ << ": " << error;
    }
}

}  // namespace engine
