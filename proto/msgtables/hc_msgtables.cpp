// hc_msgtables: reads the message options of message_table.proto from descriptor sets and writes the
// client's message tables (one header and source per table) and the stand-in servers' pair constants.
//
//   hc_msgtables --tables-dir DIR --include-prefix app/messages --pairs FILE.h
//                --tables A,B --file x.proto=proto/x.pb ... --own x.proto ... SET.pb ...
//
// --own names the files whose entries are generated (the others only resolve reply types); --file
// gives the packaged descriptor path of a file; --tables lists the tables the build expects, so a
// table declared or dropped without the build knowing is an error rather than a stale file.
#include <google/protobuf/descriptor.pb.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "message_table.pb.h"

namespace pb = google::protobuf;

namespace {

// The header every generated table builds on, in the client's include space.
constexpr const char* kEntryHeader = "app/core/MessageEntry.h";
constexpr const char* kBodyHeader = "app/core/HCBody.h";

// Raised for every problem the tool itself detects; main prints the text after the program name
// and exits with 1, so a message should say which file or option is at fault.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Kind { Request, Push, Reply };

// One generated MessageEntry object. `reply` is a position in the same table's `entries`, so
// whoever reorders or removes entries must remap it, as finish does.
struct Entry {
    Kind kind;
    std::string key;     // "RequestFindPass_0_5"
    std::string member;  // the C++ member name; the key unless a reply shares its request's key
    int main = 0;
    int sub = 0;
    // A push leaves this and `filePath` empty, because its body is described by the entry `reply`
    // points to; bodiesOf skips the empty ones.
    std::string package;  // full type name of the body (the reply's for a push)
    std::string filePath;
    int reply = -1;          // index of the reply entry, for requests and pushes
    // Cleared in finish when a reply has the same key as its request; such an entry is still
    // defined in the source but left out of the table's own list.
    bool listed = true;      // false: reachable only as its request's reply
    std::string declaredIn;  // "logon_server_message.proto: RequestFindPass", for messages
};

// A named pair without a message body. It becomes a free constant beside the table struct, not a
// member of it.
struct Bare {
    std::string key;
    int main = 0;
    int sub = 0;
};

struct Table {
    std::string name;
    std::string module;
    std::string homeFile;
    std::vector<Entry> entries;
    std::vector<Bare> bares;
    // A sorted set, so the "From:" line comes out the same whatever order the files are given in.
    std::set<std::string> files;  // .proto files whose entries it holds
};

struct Options {
    std::string tablesDir, includePrefix, pairsFile;
    std::vector<std::string> expectedTables, own, sets;
    std::map<std::string, std::string> packagedPath;  // x.proto -> proto/x.pb
};

// Empty parts are dropped: "A,,B," gives A and B, and an empty text gives no parts at all.
std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, by);)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// Anything that does not start with "--" is taken as a descriptor set. Only the tables directory,
// the pairs file and one set are required; the other options may be missing and stay empty.
Options parseArguments(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves `i` on to the value it returns, so the loop does not read that value again as an
        // argument. Call it once per option.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw Failure(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--tables-dir") {
            options.tablesDir = value();
        } else if (arg == "--include-prefix") {
            options.includePrefix = value();
        } else if (arg == "--pairs") {
            options.pairsFile = value();
        } else if (arg == "--tables") {
            options.expectedTables = split(value(), ',');
        } else if (arg == "--own") {
            options.own.push_back(value());
        } else if (arg == "--file") {
            const std::string mapping = value();
            const auto equals = mapping.find('=');
            if (equals == std::string::npos) throw Failure("--file wants name.proto=path: " + mapping);
            // Split at the first '=', so the path may hold further ones. A second mapping for the
            // same file replaces the first.
            options.packagedPath[mapping.substr(0, equals)] = mapping.substr(equals + 1);
        } else if (arg.starts_with("--")) {
            throw Failure("unknown option " + arg);
        } else {
            options.sets.push_back(arg);
        }
    }
    if (options.tablesDir.empty() || options.pairsFile.empty() || options.sets.empty())
        throw Failure("usage: hc_msgtables --tables-dir DIR --pairs FILE [...] SET.pb ...");
    return options;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Failure("cannot read " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Leaves a file that already holds the text untouched, so the client does not rebuild for nothing.
void writeIfChanged(const std::filesystem::path& path, const std::string& text) {
    // With an error code, a failed check counts as "not there" and goes on to the write, which
    // reports the real trouble, instead of throwing here.
    std::error_code ignored;
    if (std::filesystem::exists(path, ignored)) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream old;
        old << in.rdbuf();
        if (old.str() == text) return;
    }
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // A stream that failed to open ignores the write and stays failed, so this one test also
    // covers a path that cannot be opened.
    if (!out) throw Failure("cannot write " + path.string());
}

// Drops directories as well as the extension: "a/b/x.proto" gives "x".
std::string stem(const std::string& protoFile) {
    return std::filesystem::path(protoFile).stem().string();
}

// "common_server_message.proto" -> "kCommonServerMessagePB"
std::string fileConstant(const std::string& protoFile) {
    std::string name = "k";
    bool upper = true;
    for (char c : stem(protoFile)) {
        // Separators vanish and raise the next letter; several in a row count as one, so
        // "a__b.proto" becomes "kABPB".
        if (c == '_' || c == '-' || c == '.') {
            upper = true;
            continue;
        }
        // toupper is undefined for negative values, which a plain char can hold, so the character
        // goes through unsigned char first.
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return name + "PB";
}

// Makes a C++ string literal for the generated code by escaping quotes and backslashes: a"b is
// written as "a\"b".
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Holds all state of one run. The maps filled by loadSets and declareTable are what the later
// steps look names up in, so the methods depend on the order in run, and an object is meant to run
// once.
class Generator {
public:
    explicit Generator(Options options) : options_(std::move(options)) {}

    void run() {
        loadSets();
        // Tables are declared in a pass of their own because an entry may name a table that a
        // later file declares; with a single pass the result would depend on the order of the
        // --own options.
        for (const auto& own : options_.own)
            declareTable(fileNamed(own));
        for (const auto& own : options_.own)
            collectEntries(fileNamed(own));
        // Comes before the first write, so a mismatch with the build's list leaves the output as
        // it was.
        checkTables();
        for (auto& [name, table] : tables_) {
            // writeTable relies on the order, the member names and the remapped reply positions
            // that finish sets, and writePairs below goes through the same sorted entries.
            finish(table);
            writeTable(table);
        }
        writePairs();
    }

private:
    void loadSets() {
        for (const auto& path : options_.sets) {
            pb::FileDescriptorSet set;
            if (!set.ParseFromString(readFile(path))) throw Failure(path + " is not a descriptor set");
            for (const auto& file : set.file()) {
                // Sets may overlap, for instance when several carry the same import. The first
                // copy of a file wins and later ones are skipped, which also keeps the pointers in
                // `messages_` on the copy that was indexed.
                if (files_.contains(file.name())) continue;
                // `kept` refers to the element inside the map, not to `set`, which is gone after
                // this round; indexMessage stores pointers into it.
                const pb::FileDescriptorProto& kept = files_[file.name()] = file;
                for (const auto& message : kept.message_type()) {
                    const std::string full =
                        kept.package().empty() ? message.name() : kept.package() + "." + message.name();
                    // Only top-level types are recorded here, while indexMessage records nested
                    // ones as well. That is why resolve accepts no nested type as a reply.
                    typeFile_[full] = kept.name();
                    indexMessage(message, full, message.name());
                }
            }
        }
    }

    // Every message type, nested ones too ("pkg.Outer.Inner", C++ name "Outer_Inner").
    void indexMessage(const pb::DescriptorProto& message, const std::string& full, const std::string& cppName) {
        // Map fields appear here too: protobuf describes each as a nested message type marked as a
        // map entry, and isMap needs to find it.
        messages_[full] = {&message, cppName};
        for (const auto& nested : message.nested_type())
            indexMessage(nested, full + "." + nested.name(), cppName + "_" + nested.name());
    }

    const pb::FileDescriptorProto& fileNamed(const std::string& name) const {
        auto found = files_.find(name);
        if (found == files_.end()) throw Failure(name + " is in none of the descriptor sets");
        return found->second;
    }

    // Needed for each file whose types are entry bodies, so a reply type from a file outside --own
    // still requires a --file mapping for that file.
    std::string packagedPath(const std::string& protoFile) const {
        auto found = options_.packagedPath.find(protoFile);
        if (found == options_.packagedPath.end())
            throw Failure(protoFile + " has no descriptor file (is it added with hc_add_proto?)");
        return found->second;
    }

    // A file without the option is fine as long as each of its entries names a table; tableFor
    // refuses the others.
    void declareTable(const pb::FileDescriptorProto& file) {
        const auto& fileOptions = file.options();
        if (!fileOptions.HasExtension(hc::table)) return;
        const hc::Table& declared = fileOptions.GetExtension(hc::table);
        if (declared.name().empty() || declared.module().empty())
            throw Failure(file.name() + ": the table needs a name and a module");
        if (tables_.contains(declared.name()))
            throw Failure(file.name() + ": table " + declared.name() + " is already declared in " +
                          tables_[declared.name()].homeFile);
        Table& table = tables_[declared.name()];
        table.name = declared.name();
        table.module = declared.module();
        table.homeFile = file.name();
        // The home file counts as a source even when it contributes no entries, since the table's
        // name and module come from it.
        table.files.insert(file.name());
        homeTable_[file.name()] = declared.name();
    }

    // A table named on the entry wins over the one the file declares. Besides looking it up, this
    // notes the file as a contributor, so call it only for something that will really go into the
    // table.
    Table& tableFor(const pb::FileDescriptorProto& file, const std::string& named, const std::string& where) {
        const std::string name = !named.empty()                     ? named
                                 : homeTable_.contains(file.name()) ? homeTable_[file.name()]
                                                                    : std::string();
        if (name.empty()) throw Failure(where + ": no table: declare (hc.table) in the file or name one");
        auto found = tables_.find(name);
        if (found == tables_.end()) throw Failure(where + ": no table " + name + " is declared");
        found->second.files.insert(file.name());
        return found->second;
    }

    // 65535 passes and 65536 fails. The pairs header stores the numbers as std::uint16_t, and the
    // limit also makes the later casts to int lossless.
    static void checkPair(std::uint32_t main, std::uint32_t sub, const std::string& where) {
        if (main > 0xFFFF || sub > 0xFFFF) throw Failure(where + ": a pair holds 16-bit numbers");
    }

    // A name without a dot is taken from the file's own package: "ReplyX" in package "p" becomes
    // "p.ReplyX". A name with a dot must already be the full type name, without a leading dot.
    std::string resolve(const pb::FileDescriptorProto& file, const std::string& type,
                        const std::string& where) const {
        std::string full = type;
        if (type.find('.') == std::string::npos && !file.package().empty())
            full = file.package() + "." + type;
        if (!typeFile_.contains(full)) throw Failure(where + ": unknown reply type " + type);
        return full;
    }

    void collectEntries(const pb::FileDescriptorProto& file) {
        const auto& fileOptions = file.options();
        for (int i = 0; i < fileOptions.ExtensionSize(hc::bare); ++i) {
            const hc::BarePair& bare = fileOptions.GetExtension(hc::bare, i);
            const std::string where = file.name() + ": bare pair " + bare.name();
            checkPair(bare.main(), bare.sub(), where);
            // A bare pair cannot name a table, so the empty name makes tableFor fall back on the
            // file's own, and a file that declares none is refused.
            Table& table = tableFor(file, "", where);
            table.bares.push_back(
                {bare.name() + "_" + std::to_string(bare.main()) + "_" + std::to_string(bare.sub()),
                 static_cast<int>(bare.main()), static_cast<int>(bare.sub())});
        }
        for (int i = 0; i < fileOptions.ExtensionSize(hc::main_command); ++i) {
            const hc::MainCommand& command = fileOptions.GetExtension(hc::main_command, i);
            // Only the main number exists here; the 0 merely fills the sub position of the check.
            checkPair(command.number(), 0, file.name() + ": main command " + command.name());
            mains_.emplace_back(command.name(), static_cast<int>(command.number()));
        }
        for (const auto& message : file.message_type()) {
            // The loop reads options of top-level messages only, so entries on nested ones would
            // be lost without a word if this did not stop the run.
            refuseNested(file, message);
            const std::string full =
                file.package().empty() ? message.name() : file.package() + "." + message.name();
            const std::string where = file.name() + ": " + message.name();
            const auto& options = message.options();
            // The option can be repeated: one message sent under two pairs gives two entries, told
            // apart by the numbers in their keys.
            for (int i = 0; i < options.ExtensionSize(hc::request); ++i) {
                const hc::Pair& pair = options.GetExtension(hc::request, i);
                checkPair(pair.main(), pair.sub(), where);
                Table& table = tableFor(file, pair.table(), where);
                Entry request = entryOf(Kind::Request, message.name(), pair, full, packagedPath(file.name()));
                request.declaredIn = where;
                if (!pair.reply().empty()) {
                    const std::string replyType = resolve(file, pair.reply(), where);
                    // The reply takes the request's pair, so a request at (0, 5) answered by
                    // "p.ReplyX" adds "ReplyX_0_5". It goes in before the request, an order the
                    // stable sort in finish later preserves.
                    table.entries.push_back(entryOf(Kind::Reply, shortName(replyType), pair, replyType,
                                                    packagedPath(typeFile_.at(replyType))));
                    // Taken right after the push_back, while the reply is still the last element.
                    request.reply = static_cast<int>(table.entries.size()) - 1;
                }
                table.entries.push_back(request);
            }
            for (int i = 0; i < options.ExtensionSize(hc::push); ++i) {
                const hc::Pair& pair = options.GetExtension(hc::push, i);
                checkPair(pair.main(), pair.sub(), where);
                if (!pair.reply().empty()) throw Failure(where + ": a push is its own reply; drop `reply`");
                Table& table = tableFor(file, pair.table(), where);
                // A push becomes two entries: the message itself as a reply holding the body, and
                // a "Call" entry that points to it. A message Notice at (1, 7) gives Notice_1_7
                // and CallNotice_1_7.
                table.entries.push_back(
                    entryOf(Kind::Reply, message.name(), pair, full, packagedPath(file.name())));
                Entry push = entryOf(Kind::Push, "Call" + message.name(), pair, "", "");
                push.reply = static_cast<int>(table.entries.size()) - 1;
                push.declaredIn = where;
                table.entries.push_back(push);
            }
        }
    }

    // Goes down through all levels of nesting, so an option on a type inside a nested type is
    // found too.
    static void refuseNested(const pb::FileDescriptorProto& file, const pb::DescriptorProto& message) {
        for (const auto& nested : message.nested_type()) {
            if (nested.options().ExtensionSize(hc::request) || nested.options().ExtensionSize(hc::push))
                throw Failure(file.name() + ": " + message.name() + "." + nested.name() +
                              ": entries go on top-level messages");
            refuseNested(file, nested);
        }
    }

    static Entry entryOf(Kind kind, const std::string& name, const hc::Pair& pair, std::string package,
                         std::string filePath) {
        // Members not listed keep their defaults: no reply, listed, and an empty `declaredIn` that
        // the caller fills in for requests and pushes.
        Entry entry{kind, keyOf(name, pair)};
        entry.main = static_cast<int>(pair.main());
        entry.sub = static_cast<int>(pair.sub());
        entry.package = std::move(package);
        entry.filePath = std::move(filePath);
        return entry;
    }

    static std::string shortName(const std::string& fullType) {
        const auto dot = fullType.rfind('.');
        return dot == std::string::npos ? fullType : fullType.substr(dot + 1);
    }

    // This text is both the entry's key and, in most cases, a C++ identifier. The numbers keep
    // entries for the same message under different pairs apart.
    static std::string keyOf(const std::string& name, const hc::Pair& pair) {
        return name + "_" + std::to_string(pair.main()) + "_" + std::to_string(pair.sub());
    }

    void checkTables() const {
        // Comparing sets means that the order of the names in --tables, and names given twice,
        // make no difference.
        std::set<std::string> expected(options_.expectedTables.begin(), options_.expectedTables.end());
        std::set<std::string> declared;
        for (const auto& [name, table] : tables_)
            declared.insert(name);
        if (expected != declared) {
            std::string text;
            for (const auto& name : declared)
                text += " " + name;
            throw Failure("the .proto files declare the tables" + text +
                          "; list exactly these in hc_add_message_tables(... TABLES ...)");
        }
    }

    // Orders the entries by pair, each reply before the entry that answers with it, and names members.
    static void finish(Table& table) {
        std::vector<Entry>& entries = table.entries;
        // Positions are sorted instead of the entries, because the mapping from old to new places
        // is needed to correct the reply links.
        std::vector<int> order(entries.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        // Must be stable: a reply has the same pair as its request or push and was added first, so
        // equal pairs have to keep their order. The generated definitions are initialised from top
        // to bottom, and each reply object should exist before the entry that takes its address.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return std::pair(entries[a].main, entries[a].sub) < std::pair(entries[b].main, entries[b].sub);
        });
        // The inverse of `order`. With a reply and its request at (0, 9) in places 0 and 1 and a
        // lone request at (0, 5) in place 2, `order` is 2, 0, 1 and `position` is 1, 2, 0. The
        // request's link changes from 0 to 1.
        std::vector<int> position(entries.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            position[order[i]] = static_cast<int>(i);
        std::vector<Entry> sorted;
        for (int index : order) {
            sorted.push_back(entries[index]);
            if (sorted.back().reply >= 0) sorted.back().reply = position[sorted.back().reply];
        }
        entries = std::move(sorted);

        std::map<std::pair<int, int>, std::string> pairs;
        std::set<std::string> keys;
        for (Entry& entry : entries) {
            entry.member = entry.key;
            // Replies share the pair of the entry they answer, so only requests and pushes claim
            // one; counting replies would make every answered request clash with its own reply.
            if (entry.kind == Kind::Reply) continue;
            // emplace keeps the first holder when the pair is taken, so `at` gives the earlier
            // declaration for the message.
            auto [at, fresh] = pairs.emplace(std::pair(entry.main, entry.sub), entry.declaredIn);
            if (!fresh)
                throw Failure(entry.declaredIn + ": pair (" + std::to_string(entry.main) + ", " +
                              std::to_string(entry.sub) + ") of " + table.name + " is taken by " +
                              at->second);
        }
        for (const Entry& entry : entries) {
            if (entry.kind == Kind::Reply) continue;
            // A request answered with its own type: the reply keeps the key only as the request's reply.
            if (entry.reply >= 0 && entries[entry.reply].key == entry.key) {
                // If Foo at (0, 5) is answered by Foo, both keys are "Foo_0_5". The request keeps
                // that member name and the reply becomes "Foo_0_5Reply", while its key stays
                // unchanged.
                entries[entry.reply].listed = false;
                entries[entry.reply].member = entry.key + "Reply";
            }
        }
        for (const Entry& entry : entries) {
            // An unlisted reply has its request's key on purpose, so it must not count as a
            // duplicate.
            if (!entry.listed) continue;
            if (!keys.insert(entry.key).second)
                throw Failure(table.name + ": the key " + entry.key + " is declared twice");
        }
    }

    // A message type as found in the sets. The pointer leads into `files_` and is valid as long as
    // that map keeps the file.
    struct Known {
        const pb::DescriptorProto* message = nullptr;
        std::string cppName;
    };

    const Known& messageNamed(const std::string& full) const {
        auto found = messages_.find(full);
        if (found == messages_.end()) throw Failure("unknown message type " + full);
        return found->second;
    }

    // A map field is stored as a repeated field of a generated entry type, and this flag is what
    // tells it from an ordinary repeated message.
    static bool isMap(const Known& known) { return known.message->options().map_entry(); }

    // The body types of a table: every entry's, and the message types of their fields, each after the
    // types it uses.
    std::vector<std::string> bodiesOf(const Table& table) const {
        std::vector<std::string> order;
        std::set<std::string> seen;
        // Adds a type after its fields' types, so Outer with a field of type Inner gives Inner,
        // Outer. The lambda receives itself as `self` because it cannot call itself by name.
        auto visit = [&](auto&& self, const std::string& full) -> void {
            // Marked before its fields are followed, so a type that contains itself, directly or
            // through others, ends the recursion.
            if (!seen.insert(full).second) return;
            for (const auto& field : messageNamed(full).message->field()) {
                if (field.type() != pb::FieldDescriptorProto::TYPE_MESSAGE) continue;
                const std::string nested = field.type_name().substr(1);  // ".pkg.Type"
                // Map entry types get no class, since writeBody hands out a map field as a plain
                // JSON object. Message types used only as map values are therefore not collected
                // either.
                if (!isMap(messageNamed(nested))) self(self, nested);
            }
            order.push_back(full);
        };
        for (const Entry& entry : table.entries)
            if (!entry.package.empty()) visit(visit, entry.package);
        // The classes all sit inside one struct and their names lack the package, so "a.Item" and
        // "b.Item" cannot both be bodies of the same table.
        std::map<std::string, std::string> names;
        for (const std::string& full : order) {
            auto [at, fresh] = names.emplace(messageNamed(full).cppName, full);
            if (!fresh)
                throw Failure(table.name + ": the body types " + at->second + " and " + full +
                              " have one name");
        }
        return order;
    }

    // Chooses the C++ type by width and sign, whatever the wire encoding. Enums are read as their
    // numbers, float widens to double and bytes share the string type; groups end in the failure.
    static std::string scalarType(const pb::FieldDescriptorProto& field) {
        using F = pb::FieldDescriptorProto;
        switch (field.type()) {
            case F::TYPE_INT32:
            case F::TYPE_SINT32:
            case F::TYPE_SFIXED32:
            case F::TYPE_ENUM:
                return "std::int32_t";
            case F::TYPE_INT64:
            case F::TYPE_SINT64:
            case F::TYPE_SFIXED64:
                return "std::int64_t";
            case F::TYPE_UINT32:
            case F::TYPE_FIXED32:
                return "std::uint32_t";
            case F::TYPE_UINT64:
            case F::TYPE_FIXED64:
                return "std::uint64_t";
            case F::TYPE_BOOL:
                return "bool";
            case F::TYPE_DOUBLE:
            case F::TYPE_FLOAT:
                return "double";
            case F::TYPE_STRING:
            case F::TYPE_BYTES:
                return "std::string";
            default:
                throw Failure("field " + field.name() + " has a type the bodies do not read");
        }
    }

    // Gives the source text put after "otherwise =", so it has to suit each type scalarType can
    // return.
    static std::string defaultOf(const std::string& type) {
        if (type == "bool") return "false";
        if (type == "std::string") return "{}";
        return "0";
    }

    // Writes one class nested in the table's struct. Accessors name other body classes as return
    // types, so those must have been written earlier; bodiesOf provides that order.
    void writeBody(std::ostringstream& h, const std::string& full) const {
        const Known& known = messageNamed(full);
        const std::string& name = known.cppName;
        h << "\n    // " << full << "\n"
          << "    class " << name << " : public HCBody {\n"
          << "    public:\n"
          << "        using HCBody::HCBody;\n"
          << "        static constexpr std::string_view kType = " << quoted(full) << ";\n"
          << "        static constexpr std::array<std::string_view, " << known.message->field_size()
          << "> kFields{";
        for (int i = 0; i < known.message->field_size(); ++i)
            h << (i ? ", " : "") << quoted(known.message->field(i).name());
        h << "};\n";
        for (const auto& field : known.message->field()) {
            const std::string key = quoted(field.name());
            const bool repeated = field.label() == pb::FieldDescriptorProto::LABEL_REPEATED;
            if (field.type() == pb::FieldDescriptorProto::TYPE_MESSAGE) {
                const Known& nested = messageNamed(field.type_name().substr(1));
                // Tested before `repeated`, because a map field is repeated as well and would
                // otherwise be written as a list of a class that does not exist.
                if (isMap(nested)) {
                    h << "        const HCFields::Json& " << field.name() << "() const { return HCFields::object(json(), "
                      << key << "); }\n";
                } else if (repeated) {
                    h << "        HCBodyList<" << nested.cppName << "> " << field.name()
                      << "() const { return {HCFields::list(json(), " << key << "), " << key << "}; }\n";
                } else {
                    h << "        " << nested.cppName << " " << field.name() << "() const { return HCFields::valueAs<"
                      << nested.cppName << ">(field(" << key << "), " << key << "); }\n";
                }
                continue;
            }
            const std::string type = scalarType(field);
            if (repeated) {
                h << "        HCBodyList<" << type << "> " << field.name()
                  << "() const { return {HCFields::list(json(), " << key << "), " << key << "}; }\n";
            } else {
                // Only single scalar fields take a fallback from the caller. An int32 field
                // `count` becomes std::int32_t count(std::int32_t otherwise = 0).
                h << "        " << type << " " << field.name() << "(" << type << " otherwise = " << defaultOf(type)
                  << ") const {\n"
                  << "            return HCFields::valueAs<" << type << ">(field(" << key << "), " << key
                  << ", std::move(otherwise));\n"
                  << "        }\n";
            }
        }
        h << "    };\n";
    }

    std::string generatedFrom(const Table& table) const {
        std::string names;
        for (const auto& file : table.files)
            names += (names.empty() ? "" : ", ") + file;
        return names;
    }

    static std::string generatedNote(const std::string& from) {
        return "// Generated by hc_msgtables: change the message options of the .proto files instead\n"
               "// (docs/messages.md). From: " +
               from + "\n";
    }

    // The path as the generated source includes it, not where the file is written: prefix
    // "app/messages" and table T give "app/messages/T.h", an empty prefix gives "T.h".
    std::string headerPath(const Table& table) const {
        return (options_.includePrefix.empty() ? "" : options_.includePrefix + "/") + table.name + ".h";
    }

    // Both texts are built in full before either is written, so a type or path that cannot be
    // resolved stops the run before this table's files are touched.
    void writeTable(const Table& table) const {
        const std::string from = generatedFrom(table);
        std::ostringstream h;
        h << "#pragma once\n"
          << generatedNote(from) << "#include <array>\n#include <cstdint>\n#include <span>\n#include <string>\n"
          << "#include <string_view>\n#include <utility>\n\n"
          << "#include \"" << kBodyHeader << "\"\n#include \"" << kEntryHeader << "\"\n\n"
          << "// The descriptor file of " << table.homeFile << ", as the host's getData reads it.\n"
          << "inline constexpr const char* " << fileConstant(table.homeFile) << " = "
          << quoted(packagedPath(table.homeFile)) << ";\n\n"
          << "struct " << table.name << " {\n"
          << "    static constexpr const char* kName = " << quoted(table.name) << ";\n"
          << "    static constexpr const char* kModule = " << quoted(table.module) << ";\n\n";
        for (const Entry& entry : table.entries)
            h << "    static MessageEntry " << entry.member << ";\n";
        h << "\n    // The module " << quoted(table.module) << " with every entry above, replies included.\n"
          << "    static MessageTable& table();\n";
        // The same list serves the classes in the header and the array in the source, so its size
        // and contents match the classes written.
        const std::vector<std::string> bodies = bodiesOf(table);
        h << "\n    // The bodies of the entries and the records they hold, one accessor per field.\n";
        for (const std::string& full : bodies)
            writeBody(h, full);
        h << "\n    // The field names of every body above, as the .proto files declare them.\n"
          << "    static std::span<const HCBodyFields> bodies();\n};\n";
        if (!table.bares.empty()) {
            h << "\n// Pairs that no table holds.\n";
            // Written as inline variables because they stand in a header that several sources may
            // include.
            for (const Bare& bare : table.bares)
                h << "inline const MessageEntry " << bare.key << " = MessageEntry::bare(" << bare.main << ", "
                  << bare.sub << ");\n";
        }

        std::ostringstream c;
        c << generatedNote(from) << "#include \"" << headerPath(table) << "\"\n\n";
        for (const Entry& entry : table.entries) {
            c << "MessageEntry " << table.name << "::" << entry.member << " =\n    ";
            switch (entry.kind) {
                case Kind::Reply:
                    c << "MessageEntry::reply(" << quoted(entry.key) << ", " << quoted(entry.package) << ", "
                      << quoted(entry.filePath) << ");\n";
                    break;
                case Kind::Request:
                    // The reply can be named without its struct, since the initialiser of a static
                    // member is looked up in the scope of its class. Requests without a reply get
                    // nullptr.
                    c << "MessageEntry::request(" << quoted(entry.key) << ", " << entry.main << ", "
                      << entry.sub << ", " << quoted(entry.package) << ", " << quoted(entry.filePath) << ", "
                      << (entry.reply >= 0 ? "&" + table.entries[entry.reply].member : "nullptr") << ");\n";
                    break;
                case Kind::Push:
                    // The position is used unchecked: collectEntries gives every push a reply, and
                    // finish keeps the link valid.
                    c << "MessageEntry::push(" << quoted(entry.key) << ", " << entry.main << ", " << entry.sub
                      << ", &" << table.entries[entry.reply].member << ");\n";
                    break;
            }
        }
        c << "\nstd::span<const HCBodyFields> " << table.name << "::bodies() {\n"
          << "    static const std::array<HCBodyFields, " << bodies.size() << "> all{{\n";
        for (const std::string& full : bodies) {
            const std::string& name = messageNamed(full).cppName;
            c << "        {" << name << "::kType, " << name << "::kFields},\n";
        }
        c << "    }};\n    return all;\n}\n";
        // The generated table is a local static, so it is built on the first call.
        c << "\nMessageTable& " << table.name << "::table() {\n"
          << "    static MessageTable table(" << quoted(table.module) << ", {\n";
        // Skips replies that share a key with their request, so no key is listed twice; they are
        // reached through the request's pointer.
        for (const Entry& entry : table.entries)
            if (entry.listed) c << "        &" << entry.member << ",\n";
        c << "    });\n    return table;\n}\n";

        const std::filesystem::path dir = options_.tablesDir;
        writeIfChanged(dir / (table.name + ".h"), h.str());
        writeIfChanged(dir / (table.name + ".cpp"), c.str());
    }

    void writePairs() const {
        std::string from;
        for (const auto& own : options_.own)
            from += (from.empty() ? "" : ", ") + own;
        std::ostringstream out;
        out << "#pragma once\n"
            << "// The (main, sub) pair of every message table entry, for the stand-in servers.\n"
            << generatedNote(from) << "#include <cstdint>\n#include <utility>\n\nnamespace msgpairs {\n\n"
            << "using Pair = std::pair<std::uint16_t, std::uint16_t>;\n";
        if (!mains_.empty()) {
            out << "\n// Main commands routed as a whole.\n";
            // Main commands are kept in a vector, so they appear in the order they were declared,
            // with files in --own order.
            for (const auto& [name, number] : mains_)
                out << "inline constexpr std::uint16_t kMain" << name << " = " << number << ";\n";
        }
        for (const auto& [name, table] : tables_) {
            out << "\nnamespace " << name << " {\n";
            std::set<std::string> written;
            for (const Entry& entry : table.entries) {
                // A request answered with its own type leaves two entries with one key and one
                // pair; a second constant of that name would not compile.
                if (!written.insert(entry.key).second) continue;
                out << "inline constexpr Pair " << entry.key << "{" << entry.main << ", " << entry.sub
                    << "};\n";
            }
            out << "}  // namespace " << name << "\n";
            if (!table.bares.empty()) {
                out << "\n// Pairs that no table holds.\n";
                // Placed after the table's namespace has closed, so these constants belong to
                // msgpairs directly.
                for (const Bare& bare : table.bares)
                    out << "inline constexpr Pair " << bare.key << "{" << bare.main << ", " << bare.sub
                        << "};\n";
            }
        }
        out << "\n}  // namespace msgpairs\n";
        writeIfChanged(options_.pairsFile, out.str());
    }

    Options options_;
    // Filled only by loadSets. std::map does not move its elements when others are added, which is
    // what keeps the pointers in `messages_` valid.
    std::map<std::string, pb::FileDescriptorProto> files_;
    std::map<std::string, std::string> typeFile_;  // full type name -> .proto file
    std::map<std::string, Table> tables_;
    std::map<std::string, std::string> homeTable_;  // .proto file -> the table it declares
    std::map<std::string, Known> messages_;         // full type name -> its declaration
    std::vector<std::pair<std::string, int>> mains_;
};

}  // namespace

int main(int argc, char** argv) {
    // Parsing the arguments is inside the block too, so a usage mistake is reported in the same
    // way as a bad descriptor.
    try {
        Generator(parseArguments(argc, argv)).run();
        return 0;
    } catch (const std::exception& failure) {
        std::cerr << "hc_msgtables: " << failure.what() << "\n";
        return 1;
    }
}
