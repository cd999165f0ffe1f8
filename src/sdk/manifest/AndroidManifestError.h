#pragma once

#include <stdexcept>
#include <string>

namespace TovarnSDKSlim {

// A manifest operation that could not be done: the file is missing, unreadable or malformed,
// lacks an element the operation needs, a text cannot be written as XML, or the save failed.
// The file is left as it was.
class AndroidManifestError : public std::runtime_error {
public:
    explicit AndroidManifestError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace TovarnSDKSlim
