// Mouse-wheel turns counted as whole arrow steps (120 units of angle each);
// what a fine-grained wheel gives between notches is kept for the next turn.
#pragma once

namespace platform {

class WheelSteps {
public:
    // Adds `delta` (positive: away from the user) and returns the whole steps
    // now due, positive for steps up or left.
    int add(int delta) {
        rest_ += delta;
        const int steps = rest_ / 120;
        rest_ -= steps * 120;
        return steps;
    }

private:
    int rest_ = 0;
};

}  // namespace platform
