#pragma once
// The receiver of a pick-list, held by a guarded pointer to its window: a list hands a pick
// to the window that opened it only, and only while that window still exists.
#include <QObject>
#include <QPointer>
#include <concepts>

namespace vemo {

template <class Receiver>
class PickTarget {
public:
    PickTarget() = default;

    template <class W>
        requires std::derived_from<W, QObject> && std::derived_from<W, Receiver>
    static PickTarget of(W* window)
    {
        PickTarget t;
        t.object_ = window;
        t.receiver_ = window;
        return t;
    }

    // nullptr once the window is gone.
    Receiver* get() const { return object_ ? receiver_ : nullptr; }
    bool isSet() const { return receiver_ != nullptr; }
    void reset() { *this = PickTarget(); }

private:
    QPointer<QObject> object_;
    Receiver* receiver_ = nullptr;
};

} // namespace vemo
