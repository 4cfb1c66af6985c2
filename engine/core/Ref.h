// Intrusive reference counting for scene-graph objects.
//
// A freshly created object starts with one reference held by the autorelease pool; the pool
// drops it at the end of the frame. A parent retains its children, the director retains the
// running scene, so an object survives the frame only if something took it.
#pragma once

#include <cstddef>
#include <vector>

namespace eng {

class Ref {
  public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() { ++refs_; }
    void release();
    // Hands the reference to the pool; it is released when the pool drains (end of frame).
    void autorelease();
    int referenceCount() const { return refs_; }

  private:
    int refs_ = 1;
};

class AutoreleasePool {
  public:
    static AutoreleasePool& instance();
    void add(Ref* r) { objects_.push_back(r); }
    // Releases everything handed over so far, including objects added while draining.
    void drain();
    size_t size() const { return objects_.size(); }

  private:
    std::vector<Ref*> objects_;
};

// Allocates T, runs its init(args...) and autoreleases it; nullptr when init fails.
template <class T, class... Args>
T* makeNode(Args&&... args) {
    T* obj = new T();
    if (!obj->init(static_cast<Args&&>(args)...)) {
        delete obj;
        return nullptr;
    }
    obj->autorelease();
    return obj;
}

}  // namespace eng

// The static factory of a node class whose init() takes no arguments.
#define ENG_CREATE(T)                \
    static T* create() {             \
        return ::eng::makeNode<T>(); \
    }
