// The answers a call gives later on the window's loop (an opener's, the
// file manager's), each recorded in order, so a test sees that none came
// yet, or exactly one.
#pragma once

#include <functional>
#include <vector>

namespace vyx::testing {

struct LoopAnswers {
    std::vector<bool> given;
    std::function<void(bool)> Take() {
        return [this](bool ok) { given.push_back(ok); };
    }
};

}  // namespace vyx::testing
