// A printed page as a list of shapes and texts in points (1/72 inch, y down from the top
// left), which the PDF writer and the picture writer draw alike. The report's layout builds
// it once for the game and for numerate-history.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "history/fluency.h"
#include "i18n/font_paths.h"

namespace numerate::report {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

struct Box {
    float x = 0, y = 0, w = 0, h = 0;  // top left, size
    float radius = 0;
    Rgb fill;
    bool filled = true;
    float outline = 0;  // the width of an outline in `stroke`, 0: none
    Rgb stroke;
};

enum class Align { Left, Centre, Right };

struct Text {
    std::string text;    // UTF-8
    float x = 0, y = 0;  // the baseline's start, centre or end as `align` says
    float size = 10;
    Rgb color;
    Align align = Align::Left;
    float maxWidth = 0;  // > 0: the text is made smaller until it fits
};

struct Line {
    std::vector<std::pair<float, float>> points;
    float width = 1;
    Rgb color;
};

struct Disc {
    float x = 0, y = 0, radius = 1;
    Rgb color;
};

// A fact state's mark (the fluency map's non-colour sign), centred at x, y in a square of
// `size`: none for new facts (their cell is an outline), a half disc, a down arrow, a check.
struct Mark {
    history::FactState state = history::FactState::New;
    float x = 0, y = 0, size = 8;
    Rgb color;
};

using Item = std::variant<Box, Text, Line, Disc, Mark>;

struct Page {
    std::vector<Item> items;
};

// Where a fluency map lies on a page: the top left of the cell at row 1, column 1, the cells'
// size and their pitch (cell and gap). Tests find the cells by it.
struct MapPlacement {
    size_t page = 0;
    int32_t operationId = 0;
    float left = 0, top = 0, cell = 0, pitch = 0;
};

struct Document {
    static constexpr float kA4Width = 595.276f, kA4Height = 841.89f;
    float width = kA4Width, height = kA4Height;
    std::string title;                                // the file's title
    i18n::FontRole font = i18n::FontRole::Interface;  // the language's own font
    std::vector<Page> pages;
    std::vector<MapPlacement> maps;
};

}  // namespace numerate::report
