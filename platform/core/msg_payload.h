#pragma once
// An owned object carried by a posted message. Whatever the receiver does not
// take is freed with the message, also when the message is dropped.

#include <memory>
#include <typeinfo>
#include <utility>

class CMsgPayload {
public:
    CMsgPayload() = default;
    CMsgPayload(CMsgPayload&&) noexcept = default;
    CMsgPayload& operator=(CMsgPayload&&) noexcept = default;

    template <class T>
    static CMsgPayload Of(std::unique_ptr<T> object) {
        CMsgPayload p;
        p.m_type = &typeid(T);
        p.m_object = Holder(object.release(), [](void* o) { delete static_cast<T*>(o); });
        return p;
    }

    explicit operator bool() const { return m_object != nullptr; }
    void* Get() const { return m_object.get(); }

    // Takes the object out when it is of type T; otherwise leaves it and returns null.
    template <class T>
    std::unique_ptr<T> Take() {
        if (!m_object || *m_type != typeid(T)) return nullptr;
        m_type = nullptr;
        return std::unique_ptr<T>(static_cast<T*>(m_object.release()));
    }

private:
    using Holder = std::unique_ptr<void, void (*)(void*)>;
    Holder m_object{nullptr, [](void*) {}};
    const std::type_info* m_type = nullptr;
};
