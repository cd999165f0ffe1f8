#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/serialization/SerialRecord.h"
#include "sdk/serialization/SerializationErrors.h"
#include "sdk/serialization/TextEncoding.h"
#include "sdk/serialization/XmlCodec.h"
#include "sdk/serialization/XmlTree.h"

// Records (see SerialRecord.h) as XML: text, bytes or files, and back.
// - In memory: UTF-16 little-endian with the byte-order mark FF FE first, declaration
//   <?xml version="1.0" encoding="utf-16"?>, unindented. The text form is the same characters,
//   so it begins with U+FEFF.
// - Files: UTF-8, declaration encoding="utf-8", indented; saved in one step so a failure leaves
//   the previous file whole.
// Malformed XML, a value that does not parse, a root element that is not T's, or a file that
// cannot be read or written raise Serialization::SerializationError to the caller.
namespace XmlSerializationExtensions {

using Serialization::Record;

namespace detail {

// Larger XML files are refused.
inline constexpr std::uintmax_t kMaxFileBytes = Serialization::XmlTree::kMaxInputBytes;

std::string declaration(std::string_view encoding);
std::vector<std::uint8_t> utf16WithMark(std::string_view text);
void saveText(const std::filesystem::path& path, std::string_view text);
std::optional<std::vector<std::uint8_t>> loadBytes(const std::filesystem::path& path);
// Base, then folderName when not empty, then filename, joined with "/".
std::filesystem::path joinPath(const std::filesystem::path& base, std::string_view folderName,
                               std::string_view filename);
std::filesystem::path persistentDataPath(std::string_view folderName, std::string_view filename);
std::filesystem::path dataPath(std::string_view folderName, std::string_view filename);

template <Record T>
std::string toXml(const T& obj, bool indent, std::string_view encoding) {
    auto tree = Serialization::XmlTree::create(Serialization::recordName<T>());
    Serialization::XmlCodec::writeMembers(tree.root(), obj);
    return declaration(encoding) + (indent ? "\n" : "") + tree.toUtf8(indent);
}

template <Record T>
T fromTree(const Serialization::XmlTree& tree) {
    const std::string expected = Serialization::recordName<T>();
    const auto root = tree.root();
    if (root.name() != expected) {
        throw Serialization::FormatError("XML root element <" + std::string(root.name()) +
                                         "> is not <" + expected + ">");
    }
    return Serialization::XmlCodec::readMembers<T>(root);
}

}  // namespace detail

template <Record T>
std::vector<std::uint8_t> XMLSerialize_ToArray(const T& objToSerialize) {
    return detail::utf16WithMark(detail::toXml(objToSerialize, false, "utf-16"));
}

template <Record T>
std::optional<std::vector<std::uint8_t>> XMLSerialize_ToArray(const T* objToSerialize) {
    if (!objToSerialize)
        return std::nullopt;
    return XMLSerialize_ToArray(*objToSerialize);
}

template <Record T>
std::string XMLSerialize_ToString(const T& objToSerialize) {
    return "\xEF\xBB\xBF" + detail::toXml(objToSerialize, false, "utf-16");
}

template <Record T>
std::optional<std::string> XMLSerialize_ToString(const T* objToSerialize) {
    if (!objToSerialize)
        return std::nullopt;
    return XMLSerialize_ToString(*objToSerialize);
}

// The text as UTF-16 little-endian, nothing added in front; absent or empty text gives absent.
template <Record T>
std::optional<T> XMLDeserialize_ToObject(std::optional<std::string_view> strSerial) {
    if (!strSerial || strSerial->empty())
        return std::nullopt;
    const auto bytes = Serialization::TextEncoding::encodeUtf16Le(*strSerial);
    return detail::fromTree<T>(Serialization::XmlTree::parse(bytes, "UTF-16LE"));
}

// The encoding comes from the byte-order mark or the declaration; empty bytes give absent.
template <Record T>
std::optional<T> XMLDeserialize_ToObject(std::span<const std::uint8_t> objSerial) {
    if (objSerial.empty())
        return std::nullopt;
    return detail::fromTree<T>(Serialization::XmlTree::parse(objSerial));
}

// An empty path does nothing; the folder is created when missing.
template <Record T>
void XMLSerialize_AndSaveTo(const T& objToSerialize, const std::filesystem::path& path) {
    if (path.empty())
        return;
    // Serialised in full before the file is touched.
    detail::saveText(path, detail::toXml(objToSerialize, true, "utf-8"));
}

template <Record T>
void XMLSerialize_AndSaveTo(const T* objToSerialize, const std::filesystem::path& path) {
    if (objToSerialize)
        XMLSerialize_AndSaveTo(*objToSerialize, path);
}

template <Record T>
void XMLSerialize_AndSaveToPersistentDataPath(const T& objToSerialize, std::string_view folderName,
                                              std::string_view filename) {
    if (!filename.empty())
        XMLSerialize_AndSaveTo(objToSerialize, detail::persistentDataPath(folderName, filename));
}

template <Record T>
void XMLSerialize_AndSaveToPersistentDataPath(const T* objToSerialize, std::string_view folderName,
                                              std::string_view filename) {
    if (objToSerialize)
        XMLSerialize_AndSaveToPersistentDataPath(*objToSerialize, folderName, filename);
}

// Saves under the application data folder, where XMLDeserialize_AndLoadFromDataPath reads.
template <Record T>
void XMLSerialize_AndSaveToDataPath(const T& objToSerialize, std::string_view folderName,
                                    std::string_view filename) {
    if (!filename.empty())
        XMLSerialize_AndSaveTo(objToSerialize, detail::dataPath(folderName, filename));
}

template <Record T>
void XMLSerialize_AndSaveToDataPath(const T* objToSerialize, std::string_view folderName,
                                    std::string_view filename) {
    if (objToSerialize)
        XMLSerialize_AndSaveToDataPath(*objToSerialize, folderName, filename);
}

// An empty path or a missing file gives absent.
template <Record T>
std::optional<T> XMLDeserialize_AndLoadFrom(const std::filesystem::path& path) {
    if (path.empty())
        return std::nullopt;
    const auto bytes = detail::loadBytes(path);
    if (!bytes)
        return std::nullopt;
    return detail::fromTree<T>(Serialization::XmlTree::parse(*bytes));
}

template <Record T>
std::optional<T> XMLDeserialize_AndLoadFromPersistentDataPath(std::string_view filename,
                                                              std::string_view folderName) {
    if (filename.empty())
        return std::nullopt;
    return XMLDeserialize_AndLoadFrom<T>(detail::persistentDataPath(folderName, filename));
}

template <Record T>
std::optional<T> XMLDeserialize_AndLoadFromDataPath(std::string_view filename,
                                                    std::string_view folderName) {
    if (filename.empty())
        return std::nullopt;
    return XMLDeserialize_AndLoadFrom<T>(detail::dataPath(folderName, filename));
}

}  // namespace XmlSerializationExtensions
