#include "host/Codec.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <type_traits>
#include <vector>

namespace host {

namespace pb = google::protobuf;
using Json = nlohmann::ordered_json;

namespace {

class CollectErrors : public pb::DescriptorPool::ErrorCollector {
public:
    void AddError(const std::string& filename, const std::string& element, const pb::Message*, ErrorLocation,
                  const std::string& message) override {
        if (!text.empty()) text += "; ";
        text += filename + ": " + (element.empty() ? "" : element + ": ") + message;
    }
    std::string text;
};

[[noreturn]] void fail(const std::string& path, const std::string& what) {
    throw CodecError(path + ": " + what);
}

std::string kindOf(const Json& value) {
    if (value.is_number_float()) return "a fractional number";
    if (value.is_number()) return "an integer";
    return std::string("a ") + value.type_name();
}

// ---- record -> message ----

template <class T>
T toInteger(const Json& value, const std::string& path) {
    constexpr auto lowest = std::numeric_limits<T>::min();
    constexpr auto highest = std::numeric_limits<T>::max();
    if (value.is_number_unsigned()) {
        auto n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(highest)) fail(path, "integer out of range");
        return static_cast<T>(n);
    }
    if (value.is_number_integer()) {
        auto n = value.get<std::int64_t>();
        if constexpr (std::is_unsigned_v<T>) {
            if (n < 0 || static_cast<std::uint64_t>(n) > highest) fail(path, "integer out of range");
        } else {
            if (n < lowest || n > highest) fail(path, "integer out of range");
        }
        return static_cast<T>(n);
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        if (!std::isfinite(d) || std::trunc(d) != d)
            fail(path, "expects an integer, got " + std::to_string(d));
        double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);  // highest + 1, exact in a double
        double floor = std::is_unsigned_v<T> ? 0.0 : -limit;
        if (d < floor || d >= limit) fail(path, "integer out of range");
        return static_cast<T>(d);
    }
    fail(path, "expects an integer, got " + kindOf(value));
}

double toReal(const Json& value, const std::string& path) {
    if (!value.is_number()) fail(path, "expects a number, got " + kindOf(value));
    return value.get<double>();
}

bool toBool(const Json& value, const std::string& path) {
    if (!value.is_boolean()) fail(path, "expects a boolean, got " + kindOf(value));
    return value.get<bool>();
}

const std::string& toText(const Json& value, const std::string& path) {
    if (!value.is_string()) fail(path, "expects a text, got " + kindOf(value));
    return value.get_ref<const std::string&>();
}

int toEnum(const pb::FieldDescriptor* field, const pb::Reflection& reflection, const Json& value,
           const std::string& path) {
    const pb::EnumDescriptor* type = field->enum_type();
    if (value.is_string()) {
        const pb::EnumValueDescriptor* named = type->FindValueByName(value.get<std::string>());
        if (!named) fail(path, "no value '" + value.get<std::string>() + "' in enum " + type->full_name());
        return named->number();
    }
    int number = toInteger<std::int32_t>(value, path);
    if (!reflection.SupportsUnknownEnumValues() && !type->FindValueByNumber(number))
        fail(path, "no value " + std::to_string(number) + " in enum " + type->full_name());
    return number;
}

void fillMessage(pb::Message& message, const Json& record, const std::string& path);

// Sets a singular field, or appends to a repeated one.
void storeValue(pb::Message& message, const pb::FieldDescriptor* field, const Json& value,
                const std::string& path) {
    const pb::Reflection& r = *message.GetReflection();
    const bool add = field->is_repeated();
    using F = pb::FieldDescriptor;
    switch (field->cpp_type()) {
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
            pb::Message* child = add ? r.AddMessage(&message, field) : r.MutableMessage(&message, field);
            fillMessage(*child, value, path);
            break;
        }
    }
}

// Map keys arrive as JSON object keys, so always as text.
Json mapKey(const pb::FieldDescriptor* keyField, const std::string& key, const std::string& path) {
    using F = pb::FieldDescriptor;
    switch (keyField->cpp_type()) {
        case F::CPPTYPE_STRING:
            return key;
        case F::CPPTYPE_BOOL:
            if (key == "true" || key == "false") return key == "true";
            fail(path, "map key '" + key + "' is not a boolean");
        case F::CPPTYPE_UINT32:
        case F::CPPTYPE_UINT64: {
            std::uint64_t n = 0;
            auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), n);
            if (ec != std::errc() || end != key.data() + key.size())
                fail(path, "map key '" + key + "' is not a number");
            return n;
        }
        default: {
            std::int64_t n = 0;
            auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), n);
            if (ec != std::errc() || end != key.data() + key.size())
                fail(path, "map key '" + key + "' is not a number");
            return n;
        }
    }
}

void fillField(pb::Message& message, const pb::FieldDescriptor* field, const Json& value,
               const std::string& path) {
    if (value.is_null()) return;
    if (field->is_map()) {
        if (!value.is_object()) fail(path, "expects a record of map entries, got " + kindOf(value));
        const pb::Descriptor* entryType = field->message_type();
        for (const auto& [key, item] : value.items()) {
            std::string entryPath = path + "[" + key + "]";
            Json entry = Json::object();
            entry[entryType->map_key()->name()] = mapKey(entryType->map_key(), key, entryPath);
            entry[entryType->map_value()->name()] = item;
            storeValue(message, field, entry, entryPath);
        }
    } else if (field->is_repeated()) {
        if (!value.is_array()) fail(path, "expects a list, got " + kindOf(value));
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (value[i].is_null()) fail(path + "[" + std::to_string(i) + "]", "a list cannot hold null");
            storeValue(message, field, value[i], path + "[" + std::to_string(i) + "]");
        }
    } else {
        storeValue(message, field, value, path);
    }
}

void fillMessage(pb::Message& message, const Json& record, const std::string& path) {
    if (record.is_null()) return;
    if (!record.is_object()) fail(path, "expects a record, got " + kindOf(record));
    const pb::Descriptor* type = message.GetDescriptor();
    for (const auto& [name, value] : record.items()) {
        const pb::FieldDescriptor* field = type->FindFieldByName(name);
        if (!field) fail(path, "no field '" + name + "' in " + type->full_name());
        fillField(message, field, value, path + "." + name);
    }
}

// ---- message -> record ----

// Types whose defaults are being spelled out for an absent field; stops a type that holds itself.
using Expanding = std::set<const pb::Descriptor*>;

Json toRecord(const pb::Message& message, Expanding& expanding);

Json scalarAt(const pb::Message& m, const pb::FieldDescriptor* f, int index, Expanding& expanding) {
    const pb::Reflection& r = *m.GetReflection();
    const bool rep = index >= 0;
    using F = pb::FieldDescriptor;
    switch (f->cpp_type()) {
        case F::CPPTYPE_INT32:
            return rep ? r.GetRepeatedInt32(m, f, index) : r.GetInt32(m, f);
        case F::CPPTYPE_INT64:
            return rep ? r.GetRepeatedInt64(m, f, index) : r.GetInt64(m, f);
        case F::CPPTYPE_UINT32:
            return rep ? r.GetRepeatedUInt32(m, f, index) : r.GetUInt32(m, f);
        case F::CPPTYPE_UINT64:
            return rep ? r.GetRepeatedUInt64(m, f, index) : r.GetUInt64(m, f);
        case F::CPPTYPE_DOUBLE:
            return rep ? r.GetRepeatedDouble(m, f, index) : r.GetDouble(m, f);
        case F::CPPTYPE_FLOAT:
            return static_cast<double>(rep ? r.GetRepeatedFloat(m, f, index) : r.GetFloat(m, f));
        case F::CPPTYPE_BOOL:
            return rep ? r.GetRepeatedBool(m, f, index) : r.GetBool(m, f);
        case F::CPPTYPE_STRING:
            return rep ? r.GetRepeatedString(m, f, index) : r.GetString(m, f);
        case F::CPPTYPE_ENUM:
            return rep ? r.GetRepeatedEnumValue(m, f, index) : r.GetEnumValue(m, f);
        case F::CPPTYPE_MESSAGE:
            if (rep) return toRecord(r.GetRepeatedMessage(m, f, index), expanding);
            if (r.HasField(m, f)) return toRecord(r.GetMessage(m, f), expanding);
            {
                const pb::Descriptor* type = f->message_type();
                if (!expanding.insert(type).second) return Json::object();
                Json defaults = toRecord(r.GetMessage(m, f), expanding);
                expanding.erase(type);
                return defaults;
            }
    }
    return nullptr;
}

std::string keyText(const Json& key) {
    return key.is_string() ? key.get<std::string>() : key.dump();
}

Json toRecord(const pb::Message& message, Expanding& expanding) {
    const pb::Descriptor* type = message.GetDescriptor();
    const pb::Reflection& r = *message.GetReflection();
    Json record = Json::object();
    for (int i = 0; i < type->field_count(); ++i) {
        const pb::FieldDescriptor* f = type->field(i);
        if (f->real_containing_oneof() && !r.HasField(message, f)) continue;
        if (f->is_map()) {
            Json entries = Json::object();
            const pb::FieldDescriptor* keyField = f->message_type()->map_key();
            const pb::FieldDescriptor* valueField = f->message_type()->map_value();
            for (int k = 0; k < r.FieldSize(message, f); ++k) {
                const pb::Message& entry = r.GetRepeatedMessage(message, f, k);
                entries[keyText(scalarAt(entry, keyField, -1, expanding))] =
                    scalarAt(entry, valueField, -1, expanding);
            }
            record[f->name()] = std::move(entries);
        } else if (f->is_repeated()) {
            Json list = Json::array();
            for (int k = 0; k < r.FieldSize(message, f); ++k)
                list.push_back(scalarAt(message, f, k, expanding));
            record[f->name()] = std::move(list);
        } else {
            record[f->name()] = scalarAt(message, f, -1, expanding);
        }
    }
    return record;
}

}  // namespace

struct Codec::Impl {
    pb::DescriptorPool pool;
    pb::DynamicMessageFactory factory{&pool};

    const pb::Descriptor* type(const std::string& name) const {
        const pb::Descriptor* found = pool.FindMessageTypeByName(name);
        if (!found) throw CodecError("unknown message type '" + name + "'");
        return found;
    }
    std::unique_ptr<pb::Message> fresh(const pb::Descriptor* descriptor) {
        return std::unique_ptr<pb::Message>(factory.GetPrototype(descriptor)->New());
    }
};

Codec::Codec() : impl_(std::make_unique<Impl>()) {}
Codec::~Codec() = default;

void Codec::registerFile(const std::string& descriptorSetBytes) {
    pb::FileDescriptorSet set;
    if (!set.ParseFromString(descriptorSetBytes)) throw CodecError("not a descriptor set");

    std::vector<const pb::FileDescriptorProto*> waiting;
    for (const auto& file : set.file())
        if (!impl_->pool.FindFileByName(file.name())) waiting.push_back(&file);

    // A set lists imports before their importers, but nothing here relies on that order.
    while (!waiting.empty()) {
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
            if (!impl_->pool.BuildFileCollectingErrors(*file, &errors)) throw CodecError(errors.text);
        }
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

std::string Codec::encode(const std::string& fullTypeName, const Json& record) {
    const pb::Descriptor* descriptor = impl_->type(fullTypeName);
    auto message = impl_->fresh(descriptor);
    fillMessage(*message, record, descriptor->name());
    if (!message->IsInitialized())
        throw CodecError(fullTypeName + ": required fields missing: " + message->InitializationErrorString());
    std::string bytes;
    if (!message->SerializeToString(&bytes)) throw CodecError(fullTypeName + ": cannot serialize");
    return bytes;
}

Json Codec::decode(const std::string& fullTypeName, const std::string& bytes) {
    const pb::Descriptor* descriptor = impl_->type(fullTypeName);
    auto message = impl_->fresh(descriptor);
    if (!message->ParsePartialFromString(bytes))
        throw CodecError("cannot decode " + std::to_string(bytes.size()) + " bytes as " + fullTypeName);
    if (!message->IsInitialized())
        throw CodecError(fullTypeName + ": required fields missing: " + message->InitializationErrorString());
    Expanding expanding;
    return toRecord(*message, expanding);
}

bool Codec::hasType(const std::string& fullTypeName) const {
    return impl_->pool.FindMessageTypeByName(fullTypeName) != nullptr;
}

bool Codec::hasFile(const std::string& fileName) const {
    return impl_->pool.FindFileByName(fileName) != nullptr;
}

}  // namespace host
