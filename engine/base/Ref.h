#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace eng {

namespace detail {
// Shared between an object and its weak references. It outlives the object for as long as a
// weak reference holds it, so a weak reference can always ask whether its object still lives.
struct WeakAnchor {
    uint32_t refs = 1;  // the object's own hold plus one per weak reference
    bool alive = true;
    void retain() { ++refs; }
    // Out of line: inlined into two links that share one anchor, the compiler cannot see
    // the count and warns of a use after the free it only imagines.
    void release();
};
}  // namespace detail

// Intrusive reference count. Objects start with a count of zero; the first RefPtr that takes
// them owns them. Copying is disabled so that a count is never duplicated by accident.
class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() { dropAnchor(); }

    void retain() { ++refs_; }
    void release() {
        if (--refs_ == 0) {
            // Weak references read null before any destructor runs, so code called while the
            // object comes apart (a child's cleanup, a callback) never reaches a half-gone object.
            dropAnchor();
            delete this;
        }
    }
    uint32_t refCount() const { return refs_; }

    detail::WeakAnchor* weakAnchor() {
        if (!anchor_) anchor_ = new detail::WeakAnchor;
        return anchor_;
    }

private:
    void dropAnchor() {
        if (detail::WeakAnchor* a = std::exchange(anchor_, nullptr)) {
            a->alive = false;
            a->release();
        }
    }

    uint32_t refs_ = 0;
    detail::WeakAnchor* anchor_ = nullptr;
};

// Owning pointer. It never turns into a raw pointer by itself: a raw pointer taken from it
// with get() does not keep the object alive, and writing that out keeps it visible.
// A member array of pointers to a class only declared there is written `arr_;`, not `arr_{}`:
// with the braces clang wants the element's destructor (the complete class) at the member.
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
        requires std::convertible_to<U*, T*>
    RefPtr(const RefPtr<U>& o) : RefPtr(static_cast<T*>(o.get())) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    RefPtr(RefPtr<U>&& o) noexcept : p_(static_cast<T*>(std::exchange(o.p_, nullptr))) {}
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

private:
    template <class U>
    friend class RefPtr;
    T* p_ = nullptr;
};

template <class T, class U>
bool operator==(const RefPtr<T>& a, const RefPtr<U>& b) {
    return a.get() == b.get();
}
template <class T, class U>
bool operator==(const RefPtr<T>& a, const U* b) {
    return a.get() == b;
}
template <class T>
bool operator==(const RefPtr<T>& a, std::nullptr_t) {
    return a.get() == nullptr;
}
template <class T, class U>
bool operator<(const RefPtr<T>& a, const RefPtr<U>& b) {
    return std::less<const void*>()(a.get(), b.get());
}

// Non-owning link. It reads null once its object is gone, so a global or a back link never
// needs a destructor to clear it in the right order.
template <class T>
class WeakPtr {
public:
    WeakPtr() = default;
    WeakPtr(std::nullptr_t) {}
    WeakPtr(T* p) { bind(p); }
    template <class U>
        requires std::convertible_to<U*, T*>
    WeakPtr(const RefPtr<U>& o) {
        bind(o.get());
    }
    WeakPtr(const WeakPtr& o) : p_(o.p_), anchor_(o.anchor_) {
        if (anchor_) anchor_->retain();
    }
    WeakPtr(WeakPtr&& o) noexcept
        : p_(std::exchange(o.p_, nullptr)), anchor_(std::exchange(o.anchor_, nullptr)) {}
    ~WeakPtr() { reset(); }

    WeakPtr& operator=(WeakPtr o) noexcept {
        std::swap(p_, o.p_);
        std::swap(anchor_, o.anchor_);
        return *this;
    }
    void reset() {
        p_ = nullptr;
        if (detail::WeakAnchor* a = std::exchange(anchor_, nullptr)) a->release();
    }

    T* get() const { return anchor_ && anchor_->alive ? p_ : nullptr; }
    // An owning pointer for a stretch of code that may free the object by the way.
    RefPtr<T> lock() const { return RefPtr<T>(get()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    void bind(T* p) {
        if (!p) return;
        p_ = p;
        anchor_ = p->weakAnchor();
        anchor_->retain();
    }

    T* p_ = nullptr;
    detail::WeakAnchor* anchor_ = nullptr;
};

template <class T, class U>
bool operator==(const WeakPtr<T>& a, const U* b) {
    return a.get() == b;
}
template <class T>
bool operator==(const WeakPtr<T>& a, std::nullptr_t) {
    return a.get() == nullptr;
}

template <class T, class... A>
[[nodiscard]] RefPtr<T> make(A&&... args) {
    return RefPtr<T>(new T(std::forward<A>(args)...));
}

}  // namespace eng

template <class T>
struct std::hash<eng::RefPtr<T>> {
    size_t operator()(const eng::RefPtr<T>& p) const noexcept { return std::hash<T*>()(p.get()); }
};
