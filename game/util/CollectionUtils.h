// CollectionUtils: visiting a collection and taking an entry out of a dictionary.
#pragma once

#include <cassert>
#include <utility>

namespace MyUtils {

struct CollectionUtils {
    /// Calls `action` on each element in enumeration order.
    template <class Collection, class Action> static void ForEach(Collection&& collection, Action&& action) {
        for (auto&& element : collection)
            action(element);
    }
    /// The value under `key`, removed from `dictionary`. The key must be present.
    template <class Dictionary, class Key>
    static typename Dictionary::mapped_type GetAndRemove(Dictionary& dictionary, const Key& key) {
        auto it = dictionary.find(key);
        assert(it != dictionary.end());
        auto value = std::move(it->second);
        dictionary.erase(it);
        return value;
    }
};

} // namespace MyUtils
