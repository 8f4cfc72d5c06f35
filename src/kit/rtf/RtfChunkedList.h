#pragma once

#include <QList>

#include <memory>
#include <vector>

namespace kit {

// A list that grows in chunks of a fixed size and hands over its items as a QList of exactly
// their number. A QList that doubles holds up to three times its items while it moves them;
// this one at most twice, and only while it hands them over. Chunks emptied by take() stay
// for the next items unless told otherwise.
template<typename T, int ChunkSize> class RtfChunkedList
{
public:
    bool isEmpty() const { return m_size == 0; }
    qsizetype size() const { return m_size; }

    void append(T &&item)
    {
        const size_t chunk = size_t(m_size / ChunkSize);
        if (chunk == m_chunks.size())
            m_chunks.push_back(std::make_unique<std::vector<T>>());
        std::vector<T> &items = *m_chunks[chunk];
        if (items.capacity() == 0)
            items.reserve(ChunkSize);
        items.push_back(std::move(item));
        ++m_size;
    }

    T &last() { return m_chunks[size_t((m_size - 1) / ChunkSize)]->back(); }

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
        m_size = 0;
        return list;
    }

    void clear()
    {
        for (auto &chunk : m_chunks)
            chunk->clear();
        m_size = 0;
    }

private:
    std::vector<std::unique_ptr<std::vector<T>>> m_chunks;
    qsizetype m_size = 0;
};

} // namespace kit
