#pragma once

#include <stdexcept>

namespace Serialization {

// Every error the serialization, XML and file helpers raise to their callers.
class SerializationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The data ends inside a value or before a length it declares.
class EndOfStreamError : public SerializationError {
public:
    using SerializationError::SerializationError;
};

// The data is there but malformed: bad Base64, a bad length, broken bzip2, bad XML, a value
// that does not parse, or a text that XML cannot carry.
class FormatError : public SerializationError {
public:
    using SerializationError::SerializationError;
};

// A stream, file or folder could not be read, written or created.
class IoError : public SerializationError {
public:
    using SerializationError::SerializationError;
};

}  // namespace Serialization
