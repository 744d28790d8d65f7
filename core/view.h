// The screens of the app, each a panel of the scene shown by the menu controller.
#pragma once

#include <cstdint>

#include "platform/enum_names.h"

namespace numerate::core {

enum class View : int32_t {
    MenuMain = 0,
    MenuGame = 1,
    MenuLearn = 2,
    Multitable = 3,
    Statisctics = 4,
    Game = 5,
    Languages = 6,
    Results = 7,
};

}  // namespace numerate::core

template <>
struct numerate::platform::EnumNames<numerate::core::View> {
    using V = numerate::core::View;
    static constexpr EnumEntry<V> table[] = {
        {V::MenuMain, "MenuMain"},     {V::MenuGame, "MenuGame"}, {V::MenuLearn, "MenuLearn"},
        {V::Multitable, "Multitable"}, {V::Statisctics, "Statisctics"}, {V::Game, "Game"},
        {V::Languages, "Languages"},   {V::Results, "Results"},
    };
};
