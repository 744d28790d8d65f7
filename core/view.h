// The screens of the app, each a panel of the scene shown by the menu controller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "platform/enum_names.h"

namespace numerate::core {

enum class View : int32_t {
    MenuMain = 0,
    MenuGame = 1,
    MenuLearn = 2,
    Multitable = 3,
    Statistics = 4,
    Game = 5,
    Languages = 6,
    Results = 7,
    Progress = 8,     // the fluency map of the basic facts, and the practice drill
    OverTime = 9,     // progress over time, from the practice history
    Players = 10,     // "Who's playing?": the players of the device
    PlayerEdit = 11,  // a player's name and badge, added or changed
};

}  // namespace numerate::core

template <>
struct numerate::platform::EnumNames<numerate::core::View> {
    using V = numerate::core::View;
    static constexpr EnumEntry<V> table[] = {
        // The statistics view keeps its old name: the page's state and the logs give it.
        {V::MenuMain, "MenuMain"},      {V::MenuGame, "MenuGame"},
        {V::MenuLearn, "MenuLearn"},    {V::Multitable, "Multitable"},
        {V::Statistics, "Statisctics"}, {V::Game, "Game"},
        {V::Languages, "Languages"},    {V::Results, "Results"},
        {V::Progress, "Progress"},      {V::OverTime, "OverTime"},
        {V::Players, "Players"},        {V::PlayerEdit, "PlayerEdit"},
    };
};

namespace numerate::core {

// How many views there are: every view has its name in the table above, and the values run
// from 0 without a gap (arrays indexed by View rely on both).
inline constexpr size_t kViewCount = std::size(platform::EnumNames<View>::table);
constexpr bool ViewNamesInOrder() {
    for (size_t i = 0; i < kViewCount; ++i)
        if (static_cast<size_t>(platform::EnumNames<View>::table[i].value) != i) return false;
    return true;
}
static_assert(ViewNamesInOrder(), "the view names list every view in the order of its value");

}  // namespace numerate::core
