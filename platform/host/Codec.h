#pragma once
// Protocol Buffers bodies as dynamic records: descriptor files are registered from their bytes at run time
// and bodies are encoded and decoded by full type name, with no generated classes.
//
// A type is looked up once: findType gives a handle that encodes and decodes without any lookup by name,
// and each type keeps what it learnt of its fields, a message it parses into and fills again, and the
// record an absent field of its kind reads as.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace host {

// Carries the codec's own text: an unknown type or field, a value of the wrong kind, undecodable bytes.
class CodecError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Codec {
public:
    Codec();
    ~Codec();
    Codec(const Codec&) = delete;
    Codec& operator=(const Codec&) = delete;

    // Registers every file of a serialized descriptor set (imports included). A file already registered
    // is accepted again and left as it was.
    void registerFile(const std::string& descriptorSetBytes);

    // Record: an object of field name -> value; nested objects for messages, arrays for repeated fields,
    // objects for maps. A null value leaves the field unset.
    std::string encode(const std::string& fullTypeName, const nlohmann::ordered_json& record);

    // Every field appears, an absent one with its default: integers as integers (64-bit exact), enums by
    // number, bytes as text, messages as objects, repeated fields as arrays. Only unset oneof members are
    // left out.
    nlohmann::ordered_json decode(const std::string& fullTypeName, const std::string& bytes);

    // A registered message type; the handle stays valid as long as the codec.
    class Type;
    // Null when no registered file has the type (a file registered later may bring it).
    const Type* findType(const std::string& fullTypeName);
    std::string encode(const Type& type, const nlohmann::ordered_json& record);
    nlohmann::ordered_json decode(const Type& type, std::string_view bytes);
    static const std::string& nameOf(const Type& type);

    bool hasType(const std::string& fullTypeName) const;
    bool hasFile(const std::string& fileName) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace host
