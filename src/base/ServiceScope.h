// A service started for the length of a scope: START when the scope is made, STOP when it ends.
#pragma once
#include <utility>

#include "base/Error.h"

// The music and the search are such services (MusicScope, SearchScope). A scope that was moved
// from stops nothing; a start that failed leaves no scope, so nothing is stopped for it.
template <Status (*START)(), void (*STOP)()>
class ServiceScope {
public:
    // The started service, or the error of START (nothing is left to stop then).
    static Expected<ServiceScope> start() {
        KW_TRY(START());
        return ServiceScope();
    }
    ServiceScope(ServiceScope&& other) noexcept : running_(std::exchange(other.running_, false)) {}
    ServiceScope(const ServiceScope&) = delete;
    ServiceScope& operator=(const ServiceScope&) = delete;
    ServiceScope& operator=(ServiceScope&&) = delete;
    ~ServiceScope() {
        if (running_) STOP();
    }

private:
    ServiceScope() = default;
    bool running_ = true;
};
