// Shared waits for the routines of every component: one wait object per exact number of
// seconds, created on first use and kept for the whole run, handed to as many routines at
// once as ask for it; and the binding of canvas widgets to lists by object name.
//
//   co_await Util::WaitGet(0.05f);
//   Util::BindUI<engine::Image>(canvas, ImagesNames, _images);
#pragma once

#include <cmath>
#include <cstddef>
#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/ui/UIBinding.h"

class Util {
public:
    // Orders floats by exact value, with every NaN one key after all numbers (a plain `<`
    // would make a NaN match any key).
    struct ExactOrder {
        bool operator()(float a, float b) const {
            if (std::isnan(a)) return false;
            if (std::isnan(b)) return true;
            return a < b;
        }
    };

    // The waits of one clock. The first lengths asked for are kept in room made at start, so
    // that a length used for the first time in play allocates nothing; more go to a map.
    // A kept wait never moves.
    template <class Wait>
    struct SharedWaits {
        static constexpr std::size_t kKept = 64;
        std::vector<Wait> kept;  // never grown past its reserve
        std::map<float, Wait, ExactOrder> more;
        SharedWaits() { kept.reserve(kKept); }
        const Wait& Get(float seconds) {
            for (const Wait& wait : kept) {
                if (!ExactOrder{}(wait.seconds, seconds) && !ExactOrder{}(seconds, wait.seconds))
                    return wait;
            }
            if (auto it = more.find(seconds); it != more.end()) return it->second;
            if (kept.size() < kKept) return kept.emplace_back(seconds);
            return more.try_emplace(seconds, seconds).first->second;
        }
    };

    static inline SharedWaits<engine::WaitForSeconds> waitDic;
    static inline SharedWaits<engine::WaitForSecondsRealtime> realWaitDic;

    // The shared game-time wait of `waitSec` seconds (stops while the time scale is 0).
    static const engine::WaitForSeconds& WaitGet(float waitSec);
    // The shared real-time wait of `waitSec` seconds.
    static const engine::WaitForSecondsRealtime& RealWaitGet(float waitSec);

    // Appends to `list` (of T* or Ref<T>) the widgets of type T on `go` and its descendants,
    // inactive ones included, whose object name equals a member name of the enumeration
    // `type` (its names in declaration order): member by member, so when every member names
    // exactly one widget, a widget's index is its member's position, and a member that names
    // nothing moves every later widget down by one.
    template <class T, class List>
    static void BindUI(const engine::GameObject& go, std::span<const std::string_view> type,
                       List& list) {
        engine::BindByNames<T>(go, type, list);
    }
};
