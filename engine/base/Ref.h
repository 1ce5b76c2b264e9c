#pragma once
#include <cstdint>
#include <utility>

namespace eng {

// Intrusive reference count. Objects start with a count of zero; the first RefPtr that takes
// them owns them. Copying is disabled so that a count is never duplicated by accident.
class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() { ++refs_; }
    void release() {
        if (--refs_ == 0) delete this;
    }
    uint32_t refCount() const { return refs_; }

private:
    uint32_t refs_ = 0;
};

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(static_cast<T*>(o.get())) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    void reset() {
        if (T* p = std::exchange(p_, nullptr)) p->release();
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }

private:
    T* p_ = nullptr;
};

template <class T, class... A>
RefPtr<T> make(A&&... args) {
    return RefPtr<T>(new T(std::forward<A>(args)...));
}

}  // namespace eng
