#pragma once

#include <QList>

#include <algorithm>
#include <memory>
#include <vector>

namespace kit {

// A list that grows in chunks and hands over its items as a QList of exactly their number. A
// QList that doubles holds up to three times its items while it moves them; this one at most
// twice, and only while it hands them over. The chunks double from ChunkSize items up to 128
// times that, so that a long list takes few large allocations (each of which makes the C
// library sort its free lists). Chunks emptied by take() stay for the next items unless told
// otherwise.
template<typename T, int ChunkSize> class RtfChunkedList
{
public:
    bool isEmpty() const { return m_size == 0; }
    qsizetype size() const { return m_size; }

    void append(T &&item)
    {
        if (m_current < m_chunks.size() && full(*m_chunks[m_current]))
            ++m_current;
        if (m_current == m_chunks.size()) {
            m_chunks.push_back(std::make_unique<std::vector<T>>());
            m_chunks.back()->reserve(size_t(ChunkSize) << std::min<size_t>(m_current, 7));
        }
        m_chunks[m_current]->push_back(std::move(item));
        ++m_size;
    }

    T &last() { return m_chunks[m_current]->back(); }

    // Moves the items out; with release, frees each chunk as soon as it is moved.
    QList<T> take(bool release = false)
    {
        QList<T> list;
        list.reserve(m_size);
        for (auto &chunk : m_chunks) {
            for (T &item : *chunk)
                list.append(std::move(item));
            chunk->clear();
            if (release)
                chunk.reset();
            if (list.size() == m_size)
                break;
        }
        if (release)
            m_chunks.clear();
        m_current = 0;
        m_size = 0;
        return list;
    }

    void clear()
    {
        for (auto &chunk : m_chunks)
            chunk->clear();
        m_current = 0;
        m_size = 0;
    }

private:
    static bool full(const std::vector<T> &chunk) { return chunk.size() == chunk.capacity(); }

    std::vector<std::unique_ptr<std::vector<T>>> m_chunks;
    size_t m_current = 0;       // the chunk that takes the next item
    qsizetype m_size = 0;
};

} // namespace kit
