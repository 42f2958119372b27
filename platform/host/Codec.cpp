/*
 * Converts between JSON records and protobuf bytes, using message types learnt at run time from
 * descriptor sets. Files are registered first; a type name then leads through Impl::named to a
 * cached Type, which drives encode and decode. Types that are plain proto3 throughout are written
 * and read straight on the wire, while the rest go through a reusable dynamic message and
 * reflection. If the direct reader gives up, decode hands the same bytes to the protobuf parser,
 * so both routes must produce the same record. Types, scratch messages and default records are
 * cached on first use and live as long as the codec.
 */
#include "host/Codec.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>

#include <array>
#include <charconv>
#include <cstring>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace host {

namespace pb = google::protobuf;
using Json = nlohmann::ordered_json;
using JsonObject = Json::object_t;

namespace {

// The pool may report several errors for one file. They are joined with "; " so that registerFile
// can throw them as a single CodecError.
class CollectErrors : public pb::DescriptorPool::ErrorCollector {
public:
    void AddError(const std::string& filename, const std::string& element, const pb::Message*, ErrorLocation,
                  const std::string& message) override {
        if (!text.empty()) text += "; ";
        text += filename + ": " + (element.empty() ? "" : element + ": ") + message;
    }
    std::string text;
};

// Where a value sits in the record; spelled out only when something is wrong with it.
struct Path {
    enum class Step { Root, Field, Index, Key };
    // Links to the parent's Path, which usually lives in a calling function's stack frame, so a
    // Path must not outlast the call that made its parent. Building one costs no allocation;
    // text() walks up the links only for an error, giving for example "Order.items[2].id".
    const Path* up = nullptr;
    std::string_view name;  // the type's name at the root, a field's name, or a map key
    Step step = Step::Root;
    std::size_t index = 0;

    std::string text() const {
        switch (step) {
            case Step::Root:
                return std::string(name);
            case Step::Field:
                return up->text() + "." + std::string(name);
            case Step::Index:
                return up->text() + "[" + std::to_string(index) + "]";
            case Step::Key:
                return up->text() + "[" + std::string(name) + "]";
        }
        return {};
    }
};

[[noreturn]] void fail(const Path& path, const std::string& what) {
    throw CodecError(path.text() + ": " + what);
}

std::string kindOf(const Json& value) {
    // The fractional test comes first because is_number is true for fractions as well.
    if (value.is_number_float()) return "a fractional number";
    if (value.is_number()) return "an integer";
    return std::string("a ") + value.type_name();
}

}  // namespace

// What the codec learnt of a message type: its fields in order with their kinds and nested types, a
// lookup by field name, whether any required field can occur in it, and (made when first needed) the
// message it parses into and fills again and the record an absent field of this type reads as.
class Codec::Type {
public:
    struct Field {
        const pb::FieldDescriptor* descriptor = nullptr;
        std::string name;
        pb::FieldDescriptor::CppType cpp = pb::FieldDescriptor::CPPTYPE_INT32;
        pb::FieldDescriptor::Type wire = pb::FieldDescriptor::TYPE_INT32;
        int number = 0;
        std::size_t index = 0;  // in fields, and so in the record
        bool repeated = false;
        bool map = false;
        bool oneof = false;     // a oneof member or a proto3 `optional`: left out of a record while unset
        bool packed = false;
        bool presence = false;  // written even when it holds the default
        Type* message = nullptr;  // message fields (for maps, the entry type)
    };

    const pb::Descriptor* descriptor = nullptr;
    const pb::Message* prototype = nullptr;
    std::vector<Field> fields;
    // The vector of fields is sized once, in typeOf, before any view is taken. Adding or moving
    // fields afterwards would leave these keys pointing at dead text, since a short string keeps
    // its characters inside itself.
    std::unordered_map<std::string_view, std::size_t> byName;  // views into fields' names
    std::vector<int> byNumber;  // field number -> index in fields, -1 for none
    bool checkInitialized = false;
    // Proto3 throughout (no oneof, `optional`, group or required field anywhere in it): read and written straight
    // from and to the wire, with no message in between.
    bool direct = false;
    // These three are filled through a const Type on first use and without a lock, so calls that
    // share a codec must not overlap.
    mutable std::unique_ptr<pb::Message> scratch;
    mutable std::unique_ptr<Json> absent;
    mutable std::unique_ptr<Json> empty;  // the record of an empty message, copied for each one read

    const Field* fieldNumbered(std::uint64_t number) const {
        // The number comes from the wire and may be any 61-bit value, so it is compared with the
        // table size before it is used as an index. Gaps between known field numbers hold -1 and
        // count as unknown.
        if (number >= byNumber.size() || byNumber[number] < 0) return nullptr;
        return &fields[static_cast<std::size_t>(byNumber[number])];
    }

    // `next` is where the previous field was found plus one: records mostly list fields in order.
    const Field* field(const std::string& name, std::size_t& next) const {
        // With fields a, b, c and a record listing a and c, a is found at 0 and next becomes 1.
        // The name at 1 is not c, so the map finds c at 2 and next becomes 3. The caller starts
        // next at 0 for each record.
        if (next < fields.size() && fields[next].name == name) return &fields[next++];
        auto found = byName.find(name);
        if (found == byName.end()) return nullptr;
        next = found->second + 1;
        return &fields[found->second];
    }
};

namespace {

using Type = Codec::Type;
using Field = Codec::Type::Field;

// ---- record -> message ----

template <class T>
T toInteger(const Json& value, const Path& path) {
    constexpr auto lowest = std::numeric_limits<T>::min();
    constexpr auto highest = std::numeric_limits<T>::max();
    // The unsigned case must come first: is_number_integer is also true for unsigned values, and
    // reading one above the int64 maximum as signed would turn it negative.
    if (value.is_number_unsigned()) {
        auto n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(highest)) fail(path, "integer out of range");
        return static_cast<T>(n);
    }
    if (value.is_number_integer()) {
        auto n = value.get<std::int64_t>();
        if constexpr (std::is_unsigned_v<T>) {
            // The negative test runs before the cast, which would otherwise turn -1 into a huge
            // unsigned number.
            if (n < 0 || static_cast<std::uint64_t>(n) > highest) fail(path, "integer out of range");
        } else {
            if (n < lowest || n > highest) fail(path, "integer out of range");
        }
        return static_cast<T>(n);
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        // A fraction is accepted if it holds a whole number: 3.0 passes, while 3.5, infinity and
        // NaN are refused.
        if (!std::isfinite(d) || std::trunc(d) != d)
            fail(path, "expects an integer, got " + std::to_string(d));
        // For int32 there are 31 digits, so the limit is 2147483648.0 and the floor is its
        // negative. Comparing with highest directly would fail for 64-bit types, whose maximum
        // rounds up to the next power of two as a double. The check must precede the cast, which
        // is undefined for a value out of range.
        double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);  // highest + 1, exact in a double
        double floor = std::is_unsigned_v<T> ? 0.0 : -limit;
        if (d < floor || d >= limit) fail(path, "integer out of range");
        return static_cast<T>(d);
    }
    fail(path, "expects an integer, got " + kindOf(value));
}

// Integers are accepted for real fields too; those with more than 53 significant bits may be
// rounded.
double toReal(const Json& value, const Path& path) {
    if (!value.is_number()) fail(path, "expects a number, got " + kindOf(value));
    return value.get<double>();
}

bool toBool(const Json& value, const Path& path) {
    if (!value.is_boolean()) fail(path, "expects a boolean, got " + kindOf(value));
    return value.get<bool>();
}

// Returns a reference into the JSON value, which must outlive its use. Both text and bytes fields
// come through here, so bytes travel as a JSON string holding the raw bytes.
const std::string& toText(const Json& value, const Path& path) {
    if (!value.is_string()) fail(path, "expects a text, got " + kindOf(value));
    return value.get_ref<const std::string&>();
}

int toEnum(const pb::FieldDescriptor* field, const pb::Reflection& reflection, const Json& value,
           const Path& path) {
    const pb::EnumDescriptor* type = field->enum_type();
    if (value.is_string()) {
        const pb::EnumValueDescriptor* named = type->FindValueByName(value.get<std::string>());
        if (!named) fail(path, "no value '" + value.get<std::string>() + "' in enum " + type->full_name());
        return named->number();
    }
    int number = toInteger<std::int32_t>(value, path);
    // Where the message's enums are closed, a number without a name is refused. Open enums keep
    // such a number as it is.
    if (!reflection.SupportsUnknownEnumValues() && !type->FindValueByNumber(number))
        fail(path, "no value " + std::to_string(number) + " in enum " + type->full_name());
    return number;
}

void fillMessage(pb::Message& message, const Type& type, const Json& record, const Path& path);

// Sets a singular field, or appends to a repeated one.
void storeValue(pb::Message& message, const Field& f, const Json& value, const Path& path) {
    const pb::Reflection& r = *message.GetReflection();
    const pb::FieldDescriptor* field = f.descriptor;
    // Every case below converts the value first and touches the message after, so a value of the
    // wrong kind throws before the field is changed.
    const bool add = f.repeated;
    using F = pb::FieldDescriptor;
    switch (f.cpp) {
        case F::CPPTYPE_INT32: {
            auto v = toInteger<std::int32_t>(value, path);
            add ? r.AddInt32(&message, field, v) : r.SetInt32(&message, field, v);
            break;
        }
        case F::CPPTYPE_INT64: {
            auto v = toInteger<std::int64_t>(value, path);
            add ? r.AddInt64(&message, field, v) : r.SetInt64(&message, field, v);
            break;
        }
        case F::CPPTYPE_UINT32: {
            auto v = toInteger<std::uint32_t>(value, path);
            add ? r.AddUInt32(&message, field, v) : r.SetUInt32(&message, field, v);
            break;
        }
        case F::CPPTYPE_UINT64: {
            auto v = toInteger<std::uint64_t>(value, path);
            add ? r.AddUInt64(&message, field, v) : r.SetUInt64(&message, field, v);
            break;
        }
        case F::CPPTYPE_DOUBLE: {
            double v = toReal(value, path);
            add ? r.AddDouble(&message, field, v) : r.SetDouble(&message, field, v);
            break;
        }
        case F::CPPTYPE_FLOAT: {
            auto v = static_cast<float>(toReal(value, path));
            add ? r.AddFloat(&message, field, v) : r.SetFloat(&message, field, v);
            break;
        }
        case F::CPPTYPE_BOOL: {
            bool v = toBool(value, path);
            add ? r.AddBool(&message, field, v) : r.SetBool(&message, field, v);
            break;
        }
        case F::CPPTYPE_STRING: {
            const std::string& v = toText(value, path);
            add ? r.AddString(&message, field, v) : r.SetString(&message, field, v);
            break;
        }
        case F::CPPTYPE_ENUM: {
            int v = toEnum(field, r, value, path);
            add ? r.AddEnumValue(&message, field, v) : r.SetEnumValue(&message, field, v);
            break;
        }
        case F::CPPTYPE_MESSAGE: {
            if (!value.is_object()) fail(path, "expects a record, got " + kindOf(value));
            // MutableMessage marks the field as set even if the record turns out to be empty. An
            // explicit {} is therefore present on the wire, unlike a missing or null field.
            pb::Message* child = add ? r.AddMessage(&message, field) : r.MutableMessage(&message, field);
            fillMessage(*child, *f.message, value, path);
            break;
        }
    }
}

// Map keys arrive as JSON object keys, so always as text.
Json mapKey(const pb::FieldDescriptor* keyField, const std::string& key, const Path& path) {
    using F = pb::FieldDescriptor;
    switch (keyField->cpp_type()) {
        case F::CPPTYPE_STRING:
            return key;
        case F::CPPTYPE_BOOL:
            // Only these two spellings are taken, the same ones keyText produces; "1" or "True" is
            // an error.
            if (key == "true" || key == "false") return key == "true";
            fail(path, "map key '" + key + "' is not a boolean");
        case F::CPPTYPE_UINT32:
        case F::CPPTYPE_UINT64: {
            // The whole key has to be consumed, so "", "12a" and " 12" are refused. from_chars
            // takes no minus sign for an unsigned type, so "-1" fails here as well.
            std::uint64_t n = 0;
            auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), n);
            if (ec != std::errc() || end != key.data() + key.size())
                fail(path, "map key '" + key + "' is not a number");
            return n;
        }
        default: {
            // Narrower key types are parsed as 64 bits too. A key of "3000000000" for an int32
            // passes here and is then refused by toInteger as out of range when the entry is
            // stored.
            std::int64_t n = 0;
            auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), n);
            if (ec != std::errc() || end != key.data() + key.size())
                fail(path, "map key '" + key + "' is not a number");
            return n;
        }
    }
}

void fillField(pb::Message& message, const Field& f, const Json& value, const Path& path) {
    // Null means the field was not given. The message was cleared beforehand, so the field keeps
    // its default.
    if (value.is_null()) return;
    if (f.map) {
        if (!value.is_object()) fail(path, "expects a record of map entries, got " + kindOf(value));
        const Type& entryType = *f.message;
        // Protobuf models a map as a repeated message whose first field is the key and whose
        // second is the value; the code relies on that order.
        const Field& keyField = entryType.fields[0];
        const Field& valueField = entryType.fields[1];
        for (const auto& [key, item] : value.get_ref<const JsonObject&>()) {
            const Path entryPath{&path, key, Path::Step::Key};
            // The entry is built as an ordinary record so that storeValue can append it like any
            // repeated message. If item is null, fillField skips the value and the entry carries
            // the key with a default value.
            Json entry = Json::object();
            entry[keyField.name] = mapKey(keyField.descriptor, key, entryPath);
            entry[valueField.name] = item;
            storeValue(message, f, entry, entryPath);
        }
    } else if (f.repeated) {
        if (!value.is_array()) fail(path, "expects a list, got " + kindOf(value));
        const auto& items = value.get_ref<const Json::array_t&>();
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Path itemPath{&path, {}, Path::Step::Index, i};
            // A null element has no form on the wire, and dropping it would shift the positions of
            // the elements after it.
            if (items[i].is_null()) fail(itemPath, "a list cannot hold null");
            storeValue(message, f, items[i], itemPath);
        }
    } else {
        storeValue(message, f, value, path);
    }
}

void fillMessage(pb::Message& message, const Type& type, const Json& record, const Path& path) {
    // A null record counts as an empty one, so encoding null at the root gives a message with no
    // fields set.
    if (record.is_null()) return;
    if (!record.is_object()) fail(path, "expects a record, got " + kindOf(record));
    std::size_t next = 0;
    for (const auto& [name, value] : record.get_ref<const JsonObject&>()) {
        const Field* f = type.field(name, next);
        // Unknown names are errors rather than being ignored, so a misspelt field cannot vanish
        // silently.
        if (!f) fail(path, "no field '" + name + "' in " + type.descriptor->full_name());
        fillField(message, *f, value, Path{&path, f->name, Path::Step::Field});
    }
}

// ---- message -> record ----

// Appends without the search for an equal key that ordered_json's own insertion makes.
void append(JsonObject& record, const std::string& name, Json value) {
    // The container is a vector of pairs, so a name appended twice would appear twice. Callers
    // pass each field of a type once, which keeps the names unique and the record in field order.
    static_cast<JsonObject::Container&>(record).emplace_back(name, std::move(value));
}

const Json& absentRecord(const Type& type);
Json toRecord(const pb::Message& message, const Type& type);

Json scalarAt(const pb::Message& m, const Field& f, int index) {
    const pb::Reflection& r = *m.GetReflection();
    const pb::FieldDescriptor* d = f.descriptor;
    // An index of -1 asks for a singular field; zero or more picks an element of a repeated one.
    // Using the wrong accessor for the field is a usage error in protobuf's reflection.
    const bool rep = index >= 0;
    using F = pb::FieldDescriptor;
    switch (f.cpp) {
        case F::CPPTYPE_INT32:
            return rep ? r.GetRepeatedInt32(m, d, index) : r.GetInt32(m, d);
        case F::CPPTYPE_INT64:
            return rep ? r.GetRepeatedInt64(m, d, index) : r.GetInt64(m, d);
        case F::CPPTYPE_UINT32:
            return rep ? r.GetRepeatedUInt32(m, d, index) : r.GetUInt32(m, d);
        case F::CPPTYPE_UINT64:
            return rep ? r.GetRepeatedUInt64(m, d, index) : r.GetUInt64(m, d);
        case F::CPPTYPE_DOUBLE:
            return rep ? r.GetRepeatedDouble(m, d, index) : r.GetDouble(m, d);
        case F::CPPTYPE_FLOAT:
            // JSON keeps reals as doubles. A float is widened exactly, so 0.1f shows as about
            // 0.10000000149.
            return static_cast<double>(rep ? r.GetRepeatedFloat(m, d, index) : r.GetFloat(m, d));
        case F::CPPTYPE_BOOL:
            return rep ? r.GetRepeatedBool(m, d, index) : r.GetBool(m, d);
        case F::CPPTYPE_STRING: {
            std::string copy;  // used only where the text is not kept as it stands
            return rep ? r.GetRepeatedStringReference(m, d, index, &copy) : r.GetStringReference(m, d, &copy);
        }
        case F::CPPTYPE_ENUM:
            return rep ? r.GetRepeatedEnumValue(m, d, index) : r.GetEnumValue(m, d);
        case F::CPPTYPE_MESSAGE:
            if (rep) return toRecord(r.GetRepeatedMessage(m, d, index), *f.message);
            // Presence has to be asked, because GetMessage returns a default instance for an unset
            // field. The unset case uses the cached defaults, which stop at types that hold
            // themselves.
            if (r.HasField(m, d)) return toRecord(r.GetMessage(m, d), *f.message);
            return absentRecord(*f.message);
    }
    return nullptr;
}

// JSON object keys must be text, so a number 5 becomes "5" and true becomes "true". Strings are
// taken as they are, since dump would add quotes. mapKey does the reverse.
std::string keyText(const Json& key) {
    return key.is_string() ? key.get<std::string>() : key.dump();
}

Json toRecord(const pb::Message& message, const Type& type) {
    const pb::Reflection& r = *message.GetReflection();
    Json record(Json::value_t::object);
    JsonObject& fields = record.get_ref<JsonObject&>();
    fields.reserve(type.fields.size());
    for (const Field& f : type.fields) {
        const pb::FieldDescriptor* d = f.descriptor;
        // Only the member of a oneof that is set appears, so a reader can tell which was chosen.
        // Other unset fields are still listed with their defaults.
        if (f.oneof && !r.HasField(message, d)) continue;
        if (f.map) {
            Json entries(Json::value_t::object);
            const Field& keyField = f.message->fields[0];
            const Field& valueField = f.message->fields[1];
            // Reflection presents the map as a list of entry messages. Assigning by key means that
            // a repeated key leaves a single entry with the later value.
            for (int k = 0; k < r.FieldSize(message, d); ++k) {
                const pb::Message& entry = r.GetRepeatedMessage(message, d, k);
                entries[keyText(scalarAt(entry, keyField, -1))] = scalarAt(entry, valueField, -1);
            }
            append(fields, f.name, std::move(entries));
        } else if (f.repeated) {
            Json list(Json::value_t::array);
            auto& items = list.get_ref<Json::array_t&>();
            const int n = r.FieldSize(message, d);
            items.reserve(static_cast<std::size_t>(n));
            for (int k = 0; k < n; ++k)
                items.push_back(scalarAt(message, f, k));
            append(fields, f.name, std::move(list));
        } else {
            append(fields, f.name, scalarAt(message, f, -1));
        }
    }
    return record;
}

// Types whose defaults are being spelled out for an absent field; stops a type that holds itself.
using Expanding = std::set<const pb::Descriptor*>;

Json defaultsOf(const pb::Message& message, const Type& type, Expanding& expanding) {
    const pb::Reflection& r = *message.GetReflection();
    Json record = Json::object();
    for (const Field& f : type.fields) {
        if (f.oneof) continue;
        if (f.map) {
            append(record.get_ref<JsonObject&>(), f.name, Json::object());
        } else if (f.repeated) {
            append(record.get_ref<JsonObject&>(), f.name, Json::array());
        } else if (f.cpp == pb::FieldDescriptor::CPPTYPE_MESSAGE) {
            const Type& nested = *f.message;
            // The insertion fails if this type is already being expanded further up, and an empty
            // record ends the recursion. For a type Node with an id and a Node called next, the
            // defaults read {id: 0, next: {}}.
            if (!expanding.insert(nested.descriptor).second) {
                append(record.get_ref<JsonObject&>(), f.name, Json::object());
                continue;
            }
            append(record.get_ref<JsonObject&>(), f.name,
                   defaultsOf(r.GetMessage(message, f.descriptor), nested, expanding));
            // Removing the type afterwards limits the guard to the current chain, so two sibling
            // fields of the same type are both spelled out in full.
            expanding.erase(nested.descriptor);
        } else {
            append(record.get_ref<JsonObject&>(), f.name, scalarAt(message, f, -1));
        }
    }
    return record;
}

// What a message field left unset reads as: its type's defaults, spelled out one level into any type
// that holds itself. The same for every absent field of the type, so made once.
const Json& absentRecord(const Type& type) {
    if (!type.absent) {
        // The type itself starts in the set, so a field leading back to it gets an empty record at
        // once.
        Expanding expanding{type.descriptor};
        type.absent = std::make_unique<Json>(defaultsOf(*type.prototype, type, expanding));
    }
    return *type.absent;
}

bool mayNeedFields(const pb::Descriptor* type, std::set<const pb::Descriptor*>& seen) {
    // A type met before answers false, which ends cycles without losing a result: its own fields
    // are examined by the call that met it first, and a required field found there makes the whole
    // search true.
    if (!seen.insert(type).second) return false;
    for (int i = 0; i < type->field_count(); ++i) {
        const pb::FieldDescriptor* f = type->field(i);
        if (f->is_required()) return true;
        if (f->message_type() && mayNeedFields(f->message_type(), seen)) return true;
    }
    return false;
}

// ---- straight from and to the wire (proto3 types only) ----

// Field numbers below this are found by index; a type with a larger one goes through reflection.
constexpr int kMaxDenseNumber = 4096;
constexpr int kMaxDepth = 100;  // as the protobuf parser allows

// Walks every message type reachable from the root with a work list, map entries included. One
// unsuitable type anywhere rules out the root, because the direct reader and writer do not switch
// to reflection part of the way down.
bool isPlainTree(const pb::Descriptor* root) {
    std::vector<const pb::Descriptor*> todo{root};
    std::set<const pb::Descriptor*> seen{root};
    while (!todo.empty()) {
        const pb::Descriptor* type = todo.back();
        todo.pop_back();
        if (type->file()->syntax() != pb::FileDescriptor::SYNTAX_PROTO3) return false;
        for (int i = 0; i < type->field_count(); ++i) {
            const pb::FieldDescriptor* f = type->field(i);
            // A oneof would leave slots out of the record, and readMessage finds slots by field
            // index, so such types cannot be read directly.
            if (f->containing_oneof() || f->type() == pb::FieldDescriptor::TYPE_GROUP || f->is_required() ||
                f->number() >= kMaxDenseNumber)
                return false;
            if (f->message_type() && seen.insert(f->message_type()).second) todo.push_back(f->message_type());
        }
    }
    return true;
}

// The low three bits of a tag, as the protobuf wire format defines them. Values 3 and 4 mark
// groups, which the direct path does not handle.
enum WireType : unsigned { kVarint = 0, kFixed64 = 1, kLength = 2, kFixed32 = 5 };

WireType wireTypeOf(pb::FieldDescriptor::Type type) {
    using F = pb::FieldDescriptor;
    // Gives the wire type of a single value. A packed list uses kLength whatever its elements are,
    // so callers treat that case themselves. The default covers the integer, zigzag, bool and enum
    // types.
    switch (type) {
        case F::TYPE_DOUBLE:
        case F::TYPE_FIXED64:
        case F::TYPE_SFIXED64:
            return kFixed64;
        case F::TYPE_FLOAT:
        case F::TYPE_FIXED32:
        case F::TYPE_SFIXED32:
            return kFixed32;
        case F::TYPE_STRING:
        case F::TYPE_BYTES:
        case F::TYPE_MESSAGE:
        case F::TYPE_GROUP:
            return kLength;
        default:
            return kVarint;
    }
}

// Strict UTF-8, as proto3 requires of its text fields.
bool validUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra = 0;
        unsigned code = 0, lowest = 0;
        // The lead byte tells how many bytes follow, and lowest is the smallest code that needs
        // that length. It catches overlong forms: C0 80 decodes to 0, which is below 0x80.
        if ((c & 0xE0) == 0xC0) extra = 1, code = c & 0x1F, lowest = 0x80;
        else if ((c & 0xF0) == 0xE0) extra = 2, code = c & 0x0F, lowest = 0x800;
        else if ((c & 0xF8) == 0xF0) extra = 3, code = c & 0x07, lowest = 0x10000;
        else return false;
        // The sequence needs extra + 1 bytes, so this stops a cut-off character before the loop
        // reads past the end.
        if (end - p <= extra) return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        // For E2 82 AC the code grows from 2 to 0x82 to 0x20AC, which passes. Surrogates from D800
        // to DFFF and codes above 10FFFF are not valid in UTF-8.
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        p += extra + 1;
    }
    return true;
}

// A cursor over bytes it does not own. Reads return false when the bytes run out or make no sense,
// possibly after moving the cursor, so the caller must give up on the message instead of trying
// another read.
class WireReader {
public:
    WireReader(const char* begin, const char* end)
        : p_(reinterpret_cast<const std::uint8_t*>(begin)), end_(reinterpret_cast<const std::uint8_t*>(end)) {}
    bool done() const { return p_ >= end_; }

    bool varint(std::uint64_t& value) {
        value = 0;
        // Seven bits per byte, lowest first: 96 01 gives 22 + 128 = 150. The shift stops below 64,
        // so at most ten bytes are read, and an unfinished number fails.
        for (int shift = 0; shift < 64 && p_ < end_; shift += 7) {
            const std::uint8_t byte = *p_++;
            value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if (!(byte & 0x80)) return true;
        }
        return false;
    }
    bool fixed(std::uint64_t& value, int bytes) {
        if (end_ - p_ < bytes) return false;
        value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= static_cast<std::uint64_t>(p_[i]) << (8 * i);
        p_ += bytes;
        return true;
    }
    bool length(std::string_view& out) {
        std::uint64_t n = 0;
        // The length is compared with what remains before the cursor moves, so a huge length
        // cannot wrap the pointer. The resulting view points into the input and is valid only as
        // long as the input is.
        if (!varint(n) || n > static_cast<std::uint64_t>(end_ - p_)) return false;
        out = {reinterpret_cast<const char*>(p_), static_cast<std::size_t>(n)};
        p_ += n;
        return true;
    }
    bool skip(unsigned wire) {
        std::uint64_t ignored = 0;
        std::string_view bytes;
        switch (wire) {
            case kVarint:
                return varint(ignored);
            case kFixed64:
                return fixed(ignored, 8);
            case kFixed32:
                return fixed(ignored, 4);
            case kLength:
                return length(bytes);
            default:
                return false;  // groups and what no writer makes: left to the protobuf parser
        }
    }

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

// One scalar of the field's kind as the record holds it; false when it cannot be read.
bool readScalar(WireReader& in, const Field& f, Json& out) {
    using F = pb::FieldDescriptor;
    std::uint64_t v = 0;
    switch (f.wire) {
        case F::TYPE_INT32:
            if (!in.varint(v)) return false;
            // A negative int32 is sent sign-extended as ten bytes; keeping the low 32 bits brings
            // -1 back as -1.
            out = static_cast<std::int32_t>(v);
            return true;
        case F::TYPE_SINT32:
            if (!in.varint(v)) return false;
            // Undoes the zigzag form, where the lowest bit holds the sign. For 3, the half is 1
            // and the mask is all ones, so the result is 0xFFFFFFFE, which is -2. For 4, the mask
            // is 0 and the result is 2.
            out = static_cast<std::int32_t>(static_cast<std::uint32_t>(v >> 1) ^ (0u - static_cast<std::uint32_t>(v & 1)));
            return true;
        case F::TYPE_SFIXED32:
            if (!in.fixed(v, 4)) return false;
            out = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
            return true;
        case F::TYPE_INT64:
            if (!in.varint(v)) return false;
            out = static_cast<std::int64_t>(v);
            return true;
        case F::TYPE_SINT64:
            if (!in.varint(v)) return false;
            out = static_cast<std::int64_t>((v >> 1) ^ (0 - (v & 1)));
            return true;
        case F::TYPE_SFIXED64:
            if (!in.fixed(v, 8)) return false;
            out = static_cast<std::int64_t>(v);
            return true;
        case F::TYPE_UINT32:
            if (!in.varint(v)) return false;
            out = static_cast<std::uint32_t>(v);
            return true;
        case F::TYPE_FIXED32:
            if (!in.fixed(v, 4)) return false;
            out = static_cast<std::uint32_t>(v);
            return true;
        case F::TYPE_UINT64:
            if (!in.varint(v)) return false;
            out = v;
            return true;
        case F::TYPE_FIXED64:
            if (!in.fixed(v, 8)) return false;
            out = v;
            return true;
        case F::TYPE_BOOL:
            if (!in.varint(v)) return false;
            out = v != 0;
            return true;
        case F::TYPE_ENUM:
            if (!in.varint(v)) return false;
            // The number is kept even if the enum has no name for it, as reflection does for the
            // open enums of proto3.
            out = static_cast<int>(static_cast<std::int32_t>(v));
            return true;
        case F::TYPE_FLOAT: {
            if (!in.fixed(v, 4)) return false;
            float x = 0;
            const auto bits = static_cast<std::uint32_t>(v);
            // Copying the bits avoids reading an integer through a float pointer, which the
            // language does not allow.
            std::memcpy(&x, &bits, sizeof x);
            out = static_cast<double>(x);
            return true;
        }
        case F::TYPE_DOUBLE: {
            if (!in.fixed(v, 8)) return false;
            double x = 0;
            std::memcpy(&x, &v, sizeof x);
            out = x;
            return true;
        }
        case F::TYPE_STRING:
        case F::TYPE_BYTES: {
            std::string_view text;
            if (!in.length(text)) return false;
            // Bytes fields may hold any data. Invalid text makes the direct read fail, and the
            // protobuf parser then decides about the message.
            if (f.wire == F::TYPE_STRING && !validUtf8(text)) return false;
            out = std::string(text);
            return true;
        }
        default:
            return false;
    }
}

const Json& emptyRecord(const Type& type);
bool readMessage(std::string_view bytes, const Type& type, Json& record, int depth);

// A message value read into `slot`, which holds the absent-field record until the first occurrence.
bool readNested(std::string_view bytes, const Type& type, Json& slot, bool first, int depth) {
    // The absent and the empty record differ for types that hold themselves: absent Node reads
    // {id: 0, next: {}}, while an empty Node that was sent reads {id: 0, next: {id: 0, next: {}}}.
    // The copy is made only if they differ. On a later occurrence the slot is kept, so the new
    // fields merge into the earlier ones.
    if (first && absentRecord(type) != emptyRecord(type)) slot = emptyRecord(type);
    return readMessage(bytes, type, slot, depth + 1);
}

bool readMapEntry(std::string_view bytes, const Field& f, Json& entries, int depth) {
    const Type& entryType = *f.message;
    const Field& keyField = entryType.fields[0];
    const Field& valueField = entryType.fields[1];
    // Either part may be missing from an entry, so both start at their defaults. An entry of zero
    // bytes with an int32 key therefore yields the key "0".
    Json key = emptyRecord(entryType).front();
    Json value = valueField.cpp == pb::FieldDescriptor::CPPTYPE_MESSAGE ? absentRecord(*valueField.message)
                                                                          : emptyRecord(entryType).back();
    bool valueSeen = false;
    WireReader in(bytes.data(), bytes.data() + bytes.size());
    while (!in.done()) {
        std::uint64_t tag = 0;
        if (!in.varint(tag)) return false;
        const std::uint64_t number = tag >> 3;
        const auto wire = static_cast<unsigned>(tag & 7);
        const Field* part = number == 1 ? &keyField : number == 2 ? &valueField : nullptr;
        // An unknown number or an unexpected wire type is stepped over, leaving that part at its
        // default.
        if (!part || wire != wireTypeOf(part->wire)) {
            if (!in.skip(wire)) return false;
            continue;
        }
        if (part->cpp == pb::FieldDescriptor::CPPTYPE_MESSAGE) {
            std::string_view nested;
            if (!in.length(nested) || !readNested(nested, *part->message, value, !valueSeen, depth)) return false;
            valueSeen = true;
        } else if (!readScalar(in, *part, part == &keyField ? key : value)) {
            return false;
        }
    }
    // A later entry with the same key replaces the earlier value, matching what toRecord does.
    entries[keyText(key)] = std::move(value);
    return true;
}

// Reads into a record that starts as the type's empty record. False for anything the fast path leaves to
// the protobuf parser: damaged bytes, groups, text that is not UTF-8, nesting too deep.
bool readMessage(std::string_view bytes, const Type& type, Json& record, int depth) {
    // Limits the recursion on deeply nested input. Failing here passes the bytes to the protobuf
    // parser, which has a limit of its own.
    if (depth > kMaxDepth) return false;
    // Slots are addressed by field index. That holds because the record starts as a copy of
    // emptyRecord, in which toRecord appended one slot per field in order, and direct types have
    // no oneof members that would be left out.
    auto& slots = static_cast<JsonObject::Container&>(record.get_ref<JsonObject&>());
    std::vector<bool> seen;  // singular message fields met already (merged, as protobuf does)
    WireReader in(bytes.data(), bytes.data() + bytes.size());
    while (!in.done()) {
        std::uint64_t tag = 0;
        if (!in.varint(tag)) return false;
        const auto wire = static_cast<unsigned>(tag & 7);
        const Field* f = type.fieldNumbered(tag >> 3);
        if (!f) {
            // Field number 0 is not valid on the wire, so it counts as damage. Other unknown
            // fields are skipped and do not appear in the record.
            if ((tag >> 3) == 0 || !in.skip(wire)) return false;
            continue;
        }
        Json& slot = slots[f->index].second;
        const WireType expected = wireTypeOf(f->wire);
        if (f->map) {
            std::string_view entry;
            if (wire != kLength) {
                if (!in.skip(wire)) return false;
            } else if (!in.length(entry) || !readMapEntry(entry, *f, slot, depth)) {
                return false;
            }
        } else if (f->repeated) {
            auto& items = slot.get_ref<Json::array_t&>();
            if (f->cpp == pb::FieldDescriptor::CPPTYPE_MESSAGE) {
                std::string_view nested;
                if (wire != kLength) {
                    if (!in.skip(wire)) return false;
                    continue;
                }
                if (!in.length(nested)) return false;
                // The element is appended first and filled in place, which saves a copy. The
                // reference from back() stays valid because the nested read changes only what lies
                // inside that element.
                items.push_back(emptyRecord(*f->message));
                if (!readMessage(nested, *f->message, items.back(), depth + 1)) return false;
            } else if (wire == kLength && expected != kLength) {
                // A repeated number is accepted packed or unpacked, whatever the schema says, as
                // protobuf requires of parsers. For an int32 list, the payload 01 96 01 gives 1
                // and 150. An element cut off at the end fails the read.
                std::string_view packed;
                if (!in.length(packed)) return false;
                WireReader values(packed.data(), packed.data() + packed.size());
                while (!values.done()) {
                    items.emplace_back();
                    if (!readScalar(values, *f, items.back())) return false;
                }
            } else if (wire == expected) {
                items.emplace_back();
                if (!readScalar(in, *f, items.back())) return false;
            } else if (!in.skip(wire)) {
                return false;
            }
        } else if (wire != expected) {
            // A known number with the wrong wire type is treated like an unknown field: it is
            // skipped and the slot keeps its value.
            if (!in.skip(wire)) return false;
        } else if (f->cpp == pb::FieldDescriptor::CPPTYPE_MESSAGE) {
            std::string_view nested;
            if (!in.length(nested)) return false;
            // The flags are allocated only when a singular message field turns up, so flat
            // messages do not pay for them.
            if (seen.size() <= f->index) seen.resize(type.fields.size());
            if (!readNested(nested, *f->message, slot, !seen[f->index], depth)) return false;
            seen[f->index] = true;
        } else if (!readScalar(in, *f, slot)) {
            return false;
        }
    }
    return true;
}

const Json& emptyRecord(const Type& type) {
    // Made from the prototype by the same toRecord that the reflection path uses, so the direct
    // reader starts with the same names, order and defaults. Nested messages are unset in it and
    // read as absentRecord.
    if (!type.empty) type.empty = std::make_unique<Json>(toRecord(*type.prototype, type));
    return *type.empty;
}

// Appends wire data to a string owned by the caller. Positions are kept as offsets, not pointers,
// because the string may move when it grows.
class WireWriter {
public:
    explicit WireWriter(std::string& out) : out_(out) {}
    void varint(std::uint64_t v) {
        char buffer[10];
        int n = 0;
        // The loop runs at least once, so 0 still takes one byte. For 300 the first byte is 2C
        // with the continuation bit, AC, and the second is 02. Ten bytes are enough for 64 bits.
        do {
            buffer[n++] = static_cast<char>((v & 0x7F) | (v > 0x7F ? 0x80 : 0));
            v >>= 7;
        } while (v);
        out_.append(buffer, static_cast<std::size_t>(n));
    }
    // Field 2 with a length-delimited value gives (2 << 3) | 2 = 18, the single byte 12 in
    // hexadecimal.
    void tag(int number, unsigned wire) { varint((static_cast<std::uint64_t>(number) << 3) | wire); }
    void fixed(std::uint64_t v, int bytes) {
        char buffer[8];
        for (int i = 0; i < bytes; ++i)
            buffer[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        out_.append(buffer, static_cast<std::size_t>(bytes));
    }
    std::size_t mark() const { return out_.size(); }
    void truncate(std::size_t size) { out_.resize(size); }
    // Puts the length of what was written since `start` in front of it.
    void closeLength(std::size_t start) {
        // The length is known only once the content is written, so it is inserted afterwards and
        // the content moves up. Inner messages close before outer ones, and an insertion never
        // lies before an outer start, so the outer marks stay valid.
        const std::size_t length = out_.size() - start;
        char buffer[10];
        int n = 0;
        std::uint64_t v = length;
        do {
            buffer[n++] = static_cast<char>((v & 0x7F) | (v > 0x7F ? 0x80 : 0));
            v >>= 7;
        } while (v);
        out_.insert(start, buffer, static_cast<std::size_t>(n));
    }
    void bytes(std::string_view text) {
        varint(text.size());
        out_.append(text);
    }

private:
    std::string& out_;
};

void writeMessage(WireWriter& out, const Type& type, const Json& record, const Path& path);

// Checks the value as the reflection path does and writes it without its tag; false when it is the
// default and the field has no presence, so nothing need be written.
bool writeScalar(WireWriter& out, const Field& f, const Json& value, const Path& path, bool always) {
    using F = pb::FieldDescriptor;
    switch (f.wire) {
        case F::TYPE_INT32:
        case F::TYPE_INT64: {
            // The conversion checks the range of the declared type, then widens with the sign. A
            // negative int32 thus takes ten bytes, which is the form protobuf prescribes.
            const std::int64_t v = f.wire == F::TYPE_INT32 ? toInteger<std::int32_t>(value, path)
                                                           : toInteger<std::int64_t>(value, path);
            if (!always && v == 0) return false;
            out.varint(static_cast<std::uint64_t>(v));
            return true;
        }
        case F::TYPE_SINT32: {
            const std::int32_t v = toInteger<std::int32_t>(value, path);
            if (!always && v == 0) return false;
            // Zigzag keeps small negative numbers short: for -2 the shifted value is FFFFFFFC and
            // the sign mask FFFFFFFF, so 3 is written. The shift to the left is done unsigned to
            // keep it defined for negative numbers.
            out.varint((static_cast<std::uint32_t>(v) << 1) ^ static_cast<std::uint32_t>(v >> 31));
            return true;
        }
        case F::TYPE_SINT64: {
            const std::int64_t v = toInteger<std::int64_t>(value, path);
            if (!always && v == 0) return false;
            out.varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
            return true;
        }
        case F::TYPE_SFIXED32: {
            const std::int32_t v = toInteger<std::int32_t>(value, path);
            if (!always && v == 0) return false;
            out.fixed(static_cast<std::uint32_t>(v), 4);
            return true;
        }
        case F::TYPE_SFIXED64: {
            const std::int64_t v = toInteger<std::int64_t>(value, path);
            if (!always && v == 0) return false;
            out.fixed(static_cast<std::uint64_t>(v), 8);
            return true;
        }
        case F::TYPE_UINT32:
        case F::TYPE_UINT64: {
            const std::uint64_t v = f.wire == F::TYPE_UINT32 ? toInteger<std::uint32_t>(value, path)
                                                             : toInteger<std::uint64_t>(value, path);
            if (!always && v == 0) return false;
            out.varint(v);
            return true;
        }
        case F::TYPE_FIXED32: {
            const std::uint32_t v = toInteger<std::uint32_t>(value, path);
            if (!always && v == 0) return false;
            out.fixed(v, 4);
            return true;
        }
        case F::TYPE_FIXED64: {
            const std::uint64_t v = toInteger<std::uint64_t>(value, path);
            if (!always && v == 0) return false;
            out.fixed(v, 8);
            return true;
        }
        case F::TYPE_BOOL: {
            const bool v = toBool(value, path);
            if (!always && !v) return false;
            out.varint(v ? 1 : 0);
            return true;
        }
        case F::TYPE_ENUM: {
            const pb::EnumDescriptor* type = f.descriptor->enum_type();
            int v = 0;
            if (value.is_string()) {
                // Names are looked up in the field's own enum, so a name from another enum is an
                // error even if its number would fit.
                const pb::EnumValueDescriptor* named = type->FindValueByName(value.get<std::string>());
                if (!named) fail(path, "no value '" + value.get<std::string>() + "' in enum " + type->full_name());
                v = named->number();
            } else {
                v = toInteger<std::int32_t>(value, path);  // proto3 enums are open
            }
            if (!always && v == 0) return false;
            out.varint(static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));
            return true;
        }
        case F::TYPE_FLOAT: {
            const auto v = static_cast<float>(toReal(value, path));
            std::uint32_t bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            // The test looks at the bits, not the value: 0.0 is left out, but -0.0 has its sign
            // bit set and is written, so the sign survives.
            if (!always && bits == 0) return false;
            out.fixed(bits, 4);
            return true;
        }
        case F::TYPE_DOUBLE: {
            const double v = toReal(value, path);
            std::uint64_t bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            if (!always && bits == 0) return false;
            out.fixed(bits, 8);
            return true;
        }
        case F::TYPE_STRING:
        case F::TYPE_BYTES: {
            const std::string& v = toText(value, path);
            if (!always && v.empty()) return false;
            out.bytes(v);
            return true;
        }
        default:
            fail(path, "cannot be written");
    }
}

// A field with its tag; a scalar left at its default without presence writes nothing.
void writeSingle(WireWriter& out, const Field& f, const Json& value, const Path& path, bool always) {
    if (f.cpp == pb::FieldDescriptor::CPPTYPE_MESSAGE) {
        if (!value.is_object()) fail(path, "expects a record, got " + kindOf(value));
        // A message is written even if its record is empty, as a tag and a length of 0. That keeps
        // an explicit {} apart from a field that was not given.
        out.tag(f.number, kLength);
        const std::size_t start = out.mark();
        writeMessage(out, *f.message, value, path);
        out.closeLength(start);
        return;
    }
    // The tag has to precede the value, yet only writeScalar finds out whether the value is the
    // default. The tag is therefore written first and cut off again if nothing follows.
    const std::size_t before = out.mark();
    out.tag(f.number, wireTypeOf(f.wire));
    if (!writeScalar(out, f, value, path, always)) out.truncate(before);
}

void writeField(WireWriter& out, const Field& f, const Json& value, const Path& path) {
    if (value.is_null()) return;
    if (f.map) {
        if (!value.is_object()) fail(path, "expects a record of map entries, got " + kindOf(value));
        const Type& entryType = *f.message;
        const Field& keyField = entryType.fields[0];
        const Field& valueField = entryType.fields[1];
        for (const auto& [key, item] : value.get_ref<const JsonObject&>()) {
            const Path entryPath{&path, key, Path::Step::Key};
            const Json keyValue = mapKey(keyField.descriptor, key, entryPath);
            out.tag(f.number, kLength);
            const std::size_t start = out.mark();
            // Key and value are written even at their defaults, so the entry for key 0 still
            // carries its key. A null item leaves the value out, and the reader fills in the
            // default.
            writeSingle(out, keyField, keyValue, Path{&entryPath, keyField.name, Path::Step::Field}, true);
            if (!item.is_null())
                writeSingle(out, valueField, item, Path{&entryPath, valueField.name, Path::Step::Field}, true);
            out.closeLength(start);
        }
    } else if (f.repeated) {
        if (!value.is_array()) fail(path, "expects a list, got " + kindOf(value));
        const auto& items = value.get_ref<const Json::array_t&>();
        // An empty list writes nothing at all: it skips this branch, and the loop below has no
        // elements to visit.
        if (f.packed && !items.empty()) {
            out.tag(f.number, kLength);
            const std::size_t start = out.mark();
            for (std::size_t i = 0; i < items.size(); ++i) {
                const Path itemPath{&path, {}, Path::Step::Index, i};
                if (items[i].is_null()) fail(itemPath, "a list cannot hold null");
                // Inside a list a zero is an element, not an unset field. Leaving it out would
                // turn [0, 5] into [5].
                writeScalar(out, f, items[i], itemPath, true);
            }
            out.closeLength(start);
            return;
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Path itemPath{&path, {}, Path::Step::Index, i};
            if (items[i].is_null()) fail(itemPath, "a list cannot hold null");
            writeSingle(out, f, items[i], itemPath, true);
        }
    } else {
        // Without presence, a scalar equal to its default is omitted. A null never gets this far.
        writeSingle(out, f, value, path, f.presence);
    }
}

// Fields go out in number order, as protobuf writes them, whatever order the record lists them in.
void writeMessage(WireWriter& out, const Type& type, const Json& record, const Path& path) {
    if (record.is_null()) return;
    if (!record.is_object()) fail(path, "expects a record, got " + kindOf(record));
    const auto& entries = record.get_ref<const JsonObject&>();
    using Item = std::pair<const Field*, const Json*>;
    constexpr std::size_t kLocal = 32;
    std::array<Item, kLocal> local;
    std::vector<Item> many;
    // Records of up to 32 entries are sorted in an array on the stack, and larger ones use the
    // vector. Either way items points at storage with room for every entry.
    if (entries.size() > kLocal) many.resize(entries.size());
    Item* items = entries.size() > kLocal ? many.data() : local.data();
    std::size_t next = 0, count = 0;
    bool inOrder = true;
    for (const auto& [name, value] : entries) {
        const Field* f = type.field(name, next);
        if (!f) fail(path, "no field '" + name + "' in " + type.descriptor->full_name());
        // Comparing neighbours is enough to detect disorder, and the usual record in ascending
        // order avoids the sort. Sorting moves only pairs of pointers; the record itself is not
        // changed.
        if (count > 0 && f->number < items[count - 1].first->number) inOrder = false;
        items[count++] = {f, &value};
    }
    if (!inOrder) {
        std::sort(items, items + count, [](const Item& a, const Item& b) { return a.first->number < b.first->number; });
    }
    for (std::size_t i = 0; i < count; ++i)
        writeField(out, *items[i].first, *items[i].second, Path{&path, items[i].first->name, Path::Step::Field});
}

}  // namespace

// The order of the members matters, because they are destroyed in reverse: types with their
// scratch messages go first, then the factory that owns their prototypes, and last the pool that
// owns the descriptors.
struct Codec::Impl {
    pb::DescriptorPool pool;
    pb::DynamicMessageFactory factory{&pool};
    std::unordered_map<const pb::Descriptor*, std::unique_ptr<Type>> types;
    std::unordered_map<std::string, const Type*> byName;

    // Made on first use; a type under construction is found by the fields that hold it.
    Type& typeOf(const pb::Descriptor* descriptor) {
        auto [it, made] = types.try_emplace(descriptor);
        // A type that holds itself, directly or through others, finds its own unfinished entry
        // here, which ends the recursion. Only its address is used at that point.
        if (!made) return *it->second;
        it->second = std::make_unique<Type>();
        // The reference is to the heap object, not to the map slot. The recursive calls below may
        // rehash the map and invalidate the iterator, but the Type stays where it is, which also
        // keeps the pointers in Field valid.
        Type& type = *it->second;
        type.descriptor = descriptor;
        type.prototype = factory.GetPrototype(descriptor);
        std::set<const pb::Descriptor*> seen;
        type.checkInitialized = mayNeedFields(descriptor, seen);
        type.fields.resize(static_cast<std::size_t>(descriptor->field_count()));
        for (int i = 0; i < descriptor->field_count(); ++i) {
            const pb::FieldDescriptor* d = descriptor->field(i);
            Field& f = type.fields[static_cast<std::size_t>(i)];
            f.descriptor = d;
            f.name = d->name();
            f.cpp = d->cpp_type();
            f.wire = d->type();
            f.number = d->number();
            f.index = static_cast<std::size_t>(i);
            f.repeated = d->is_repeated();
            f.map = d->is_map();
            f.oneof = d->containing_oneof() != nullptr;  // a proto3 `optional` sits in a synthetic one
            f.packed = d->is_packed();
            f.presence = d->has_presence();
        }
        // The second pass starts once the names are in their final place, since byName keeps views
        // of them. Recursion also waits until then, so a type found half-made already has its
        // fields filled in.
        for (std::size_t i = 0; i < type.fields.size(); ++i) {
            Field& f = type.fields[i];
            type.byName.emplace(f.name, i);
            // The table grows to the largest number seen, with gaps set to -1. Fields with larger
            // numbers are not entered, and isPlainTree sends their types through reflection.
            if (f.number >= 0 && f.number < kMaxDenseNumber) {
                if (type.byNumber.size() <= static_cast<std::size_t>(f.number))
                    type.byNumber.resize(static_cast<std::size_t>(f.number) + 1, -1);
                type.byNumber[static_cast<std::size_t>(f.number)] = static_cast<int>(i);
            }
            if (f.cpp == pb::FieldDescriptor::CPPTYPE_MESSAGE) f.message = &typeOf(f.descriptor->message_type());
        }
        type.direct = isPlainTree(descriptor);
        return type;
    }

    const Type& named(const std::string& name) {
        // The second map saves the search in the pool. A failed lookup is not remembered, so a
        // name that is unknown now can succeed after a later registerFile.
        auto found = byName.find(name);
        if (found != byName.end()) return *found->second;
        const pb::Descriptor* descriptor = pool.FindMessageTypeByName(name);
        if (!descriptor) throw CodecError("unknown message type '" + name + "'");
        const Type& type = typeOf(descriptor);
        byName.emplace(name, &type);
        return type;
    }

    pb::Message& scratchOf(const Type& type) {
        // One message per type is made and then reused. Its content belongs to the latest encode
        // or decode, so the reference must not be kept across calls.
        if (!type.scratch) type.scratch.reset(type.prototype->New());
        return *type.scratch;
    }
};

Codec::Codec() : impl_(std::make_unique<Impl>()) {}
Codec::~Codec() = default;

void Codec::registerFile(const std::string& descriptorSetBytes) {
    pb::FileDescriptorSet set;
    if (!set.ParseFromString(descriptorSetBytes)) throw CodecError("not a descriptor set");

    std::vector<const pb::FileDescriptorProto*> waiting;
    // A file whose name is already in the pool is skipped without comparing its content, so
    // registering the same set twice has no further effect. The pointers refer into set, which
    // lives until the function returns.
    for (const auto& file : set.file())
        if (!impl_->pool.FindFileByName(file.name())) waiting.push_back(&file);

    // A set lists imports before their importers, but nothing here relies on that order.
    while (!waiting.empty()) {
        // Each pass builds the files whose imports are present and postpones the others. If a
        // imports b and the set lists a first, the first pass builds b and the second builds a.
        std::vector<const pb::FileDescriptorProto*> blocked;
        for (const pb::FileDescriptorProto* file : waiting) {
            bool ready = true;
            for (const auto& dependency : file->dependency())
                ready = ready && impl_->pool.FindFileByName(dependency) != nullptr;
            if (!ready) {
                blocked.push_back(file);
                continue;
            }
            CollectErrors errors;
            // Files built before an error stay in the pool, so a failed call may have registered
            // part of the set.
            if (!impl_->pool.BuildFileCollectingErrors(*file, &errors)) throw CodecError(errors.text);
        }
        // A pass that built nothing cannot be followed by a better one: an import is missing, or
        // files import each other. Only the first blocked file is named in the error.
        if (blocked.size() == waiting.size()) {
            std::string missing;
            for (const auto& dependency : blocked.front()->dependency())
                if (!impl_->pool.FindFileByName(dependency))
                    missing += (missing.empty() ? "" : ", ") + dependency;
            throw CodecError(blocked.front()->name() + ": imports missing from the set: " + missing);
        }
        waiting = std::move(blocked);
    }
}

// Returns null for an unknown name, where encode and decode by name throw. The pointer stays valid
// as long as the codec lives, so a caller can keep it and skip the lookup by name.
const Codec::Type* Codec::findType(const std::string& fullTypeName) {
    auto found = impl_->byName.find(fullTypeName);
    if (found != impl_->byName.end()) return found->second;
    if (!impl_->pool.FindMessageTypeByName(fullTypeName)) return nullptr;
    return &impl_->named(fullTypeName);
}

const std::string& Codec::nameOf(const Type& type) {
    return type.descriptor->full_name();
}

std::string Codec::encode(const std::string& fullTypeName, const Json& record) {
    return encode(impl_->named(fullTypeName), record);
}

Json Codec::decode(const std::string& fullTypeName, const std::string& bytes) {
    return decode(impl_->named(fullTypeName), bytes);
}

std::string Codec::encode(const Type& type, const Json& record) {
    // Error paths begin with the short type name, without its package.
    const Path root{nullptr, type.descriptor->name()};
    if (type.direct) {
        std::string bytes;
        WireWriter out(bytes);
        writeMessage(out, type, record, root);
        return bytes;
    }
    pb::Message& message = impl_->scratchOf(type);
    message.Clear();  // keeps what its repeated fields allocated, for the next record
    fillMessage(message, type, record, root);
    // Required fields are checked here with a readable message, and the serialization below is the
    // partial form, which does not check again.
    if (type.checkInitialized && !message.IsInitialized())
        throw CodecError(nameOf(type) + ": required fields missing: " + message.InitializationErrorString());
    std::string bytes;
    if (!message.SerializePartialToString(&bytes)) throw CodecError(nameOf(type) + ": cannot serialize");
    return bytes;
}

Json Codec::decode(const Type& type, std::string_view bytes) {
    if (type.direct) {
        // The reader fills a copy of the empty record. If it gives up halfway, the copy is dropped
        // at the end of this block and the parser starts from the original bytes.
        Json record = emptyRecord(type);
        if (readMessage(bytes, type, record, 0)) return record;
        // Whatever the fast path left, the protobuf parser decides: a result, or the codec's error.
    }
    pb::Message& message = impl_->scratchOf(type);
    // The parser takes its size as an int, so longer input is refused before the cast could change
    // the number. A successful parse replaces what the scratch message held before.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        !message.ParsePartialFromArray(bytes.data(), static_cast<int>(bytes.size())))
        throw CodecError("cannot decode " + std::to_string(bytes.size()) + " bytes as " + nameOf(type));
    if (type.checkInitialized && !message.IsInitialized())
        throw CodecError(nameOf(type) + ": required fields missing: " + message.InitializationErrorString());
    return toRecord(message, type);
}

// Asks the pool only, so no Type is built and a name can be tested at little cost.
bool Codec::hasType(const std::string& fullTypeName) const {
    return impl_->pool.FindMessageTypeByName(fullTypeName) != nullptr;
}

bool Codec::hasFile(const std::string& fileName) const {
    return impl_->pool.FindFileByName(fileName) != nullptr;
}

}  // namespace host
