#pragma once

#include <memory>

namespace paramorph {

// A value that copies share until one of them changes it: Own() gives this copy a value of its
// own first when others still share it. Never null: a default-made one shares one empty value of
// its type, which nothing changes (the static copy keeps it shared).
template <class T>
class CopyOnWrite {
public:
    CopyOnWrite() : value_(Empty()) {}

    const T& operator*() const { return *value_; }
    const T* operator->() const { return value_.get(); }

    T& Own() {
        if (value_.use_count() != 1) value_ = std::make_shared<T>(*value_);
        return *value_;
    }

private:
    static const std::shared_ptr<T>& Empty() {
        static const auto empty = std::make_shared<T>();
        return empty;
    }

    std::shared_ptr<T> value_;
};

}  // namespace paramorph
