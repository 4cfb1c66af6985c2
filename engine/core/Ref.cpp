/*
 * Deletes objects when their last reference goes, and lets one shared pool postpone releases.
 */
#include "engine/core/Ref.h"

namespace eng {

void Ref::release() {
    if (--refs_ == 0) delete this;
}

void Ref::autorelease() {
    AutoreleasePool::instance().add(this);
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        // Releasing may add to objects_, so iterate over a detached batch.
        batch.swap(objects_);
        for (Ref* r : batch) r->release();
    }
}

}  // namespace eng
