#pragma once

#include <QByteArray>
#include <mpv/client.h>

// Reading the map nodes the engine answers property requests with.
namespace MpvNode {

// The value of `key` in `map`, or nullptr (also when `map` is not a map).
inline const mpv_node* member(const mpv_node& map, const char* key) {
    if (map.format != MPV_FORMAT_NODE_MAP)
        return nullptr;
    for (int i = 0; i < map.u.list->num; ++i)
        if (qstrcmp(map.u.list->keys[i], key) == 0)
            return &map.u.list->values[i];
    return nullptr;
}

} // namespace MpvNode
