// The release pool: references handed over with Ref::autorelease, dropped once per frame.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

class ReleasePool {
public:
    /// The process-wide pool, drained by the director at the end of every frame.
    static ReleasePool& shared();

    /// Takes over one reference of `object`.
    void add(Ref* object);
    /// Drops every reference taken so far (objects added while draining are dropped too).
    void drain();
    /// Number of references waiting to be dropped.
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

} // namespace engine
