// Base of everything that lives in the scene tree (game objects and components), and Ref<T>, the
// weak handle that other objects keep to it: it reads as empty once the object is destroyed.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

namespace vantorra::engine {

class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // True once destroyed; the memory lives on until the end of the frame, so a raw pointer taken
    // this frame stays safe to test, but nothing should use the object any more.
    bool IsDestroyed() const { return destroyed_; }

protected:
    Object() = default;

private:
    friend class World;
    friend class GameObject;
    bool destroyed_ = false;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object != nullptr && !object->IsDestroyed()) {
            object_ = object;
            life_ = static_cast<const Object*>(object)->weak_from_this();
        }
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    // The object, or nullptr once it is destroyed (or was never set).
    T* Get() const {
        // The tree owns the object; the weak count only tells whether it has been freed. Reading
        // that count costs no atomic update, unlike taking a lock on the pointer, and views read
        // their handles every frame (everything runs on the main thread, so nothing frees the
        // object between the test and the use).
        if (object_ == nullptr || life_.expired()) return nullptr;
        return object_->IsDestroyed() ? nullptr : object_;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        object_ = nullptr;
        life_.reset();
    }

    // Identity comparison, as the screens compare "the same object"; a destroyed object equals
    // nullptr.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* object_ = nullptr;
    std::weak_ptr<const Object> life_;
};

}  // namespace vantorra::engine
