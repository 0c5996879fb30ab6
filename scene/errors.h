#pragma once

#include <stdexcept>

namespace scene {

// A resource of the desktop ran out; the error net shows the message and the program goes on.
class EOutOfResources : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace scene
