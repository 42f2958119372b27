#pragma once
// Protocol Buffers bodies as dynamic records: descriptor files are registered from their bytes at run time
// and bodies are encoded and decoded by full type name, with no generated classes.
#include <memory>
#include <stdexcept>
#include <string>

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

    bool hasType(const std::string& fullTypeName) const;
    bool hasFile(const std::string& fileName) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace host
