// Finding widgets by object name over a whole canvas, inactive ones included, in hierarchy
// order (depth first, parents before children, children in order). Widget lists addressed
// by a list of names are filled with BindByNames: for each name in turn, every matching
// widget is appended, so when each name names exactly one widget its index in the list is
// the name's index, and a name that matches nothing moves every later widget down by one.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

// `root` and its descendants named `name`.
inline std::vector<GameObject*> FindAllByName(const GameObject& root, std::string_view name) {
    std::vector<GameObject*> out;
    std::vector<const Transform*> stack{&root.transform()};
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        if (t->gameObject().name == name) out.push_back(&t->gameObject());
        const auto& children = t->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
    return out;
}

// Components of type T on `root` and its descendants whose object is named `name`.
template <class T>
std::vector<T*> FindComponentsByName(const GameObject& root, std::string_view name) {
    std::vector<T*> out;
    for (T* c : root.GetComponentsInChildren<T>(true)) {
        if (c->gameObject().name == name) out.push_back(c);
    }
    return out;
}

// Appends to `list` (of T* or Ref<T>) the widgets of type T under `root`, name by name.
template <class T, class List>
void BindByNames(const GameObject& root, std::span<const std::string_view> names, List& list) {
    const std::vector<T*> all = root.GetComponentsInChildren<T>(true);
    for (std::string_view name : names) {
        for (T* c : all) {
            if (c->gameObject().name == name) list.push_back(c);
        }
    }
}

}  // namespace engine
