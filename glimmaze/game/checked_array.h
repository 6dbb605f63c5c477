#pragma once
// A growable array whose element access never fails: an index outside the
// array yields a spare element instead.
#include <vector>

template <class T>
class CCheckedArray {
public:
    T& operator[](int i) { return (i >= 0 && i < (int)m_items.size()) ? m_items[i] : m_spare; }
    const T& operator[](int i) const { return (i >= 0 && i < (int)m_items.size()) ? m_items[i] : m_spare; }
    int Size() const { return (int)m_items.size(); }
    bool Empty() const { return m_items.empty(); }
    void Resize(int n) { m_items.assign(n > 0 ? n : 0, T()); }
    void Clear() { m_items.clear(); }
    void Assign(std::vector<T> items) { m_items = std::move(items); }
    T* Data() { return m_items.empty() ? &m_spare : m_items.data(); }
    const T* Data() const { return m_items.empty() ? &m_spare : m_items.data(); }

private:
    std::vector<T> m_items;
    T m_spare{};
};
