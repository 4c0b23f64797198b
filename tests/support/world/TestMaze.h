#pragma once

#include <random>
#include <string>
#include <vector>

#include "world/path/AMap.h"

/// The cells of a maze, in which 1 is a wall.
struct TestMaze {
    /// Open ground.
    TestMaze(int columns, int rows) : width(columns), height(rows), cells(static_cast<size_t>(columns * rows)) {}
    /// From a drawing in which '#' is a wall.
    TestMaze(const std::vector<std::string>& rows) : TestMaze(std::ssize(rows[0]), std::ssize(rows)) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) At(x, y) = rows[y][x] == '#';
        }
    }

    TestMaze& Scatter(std::mt19937& random, unsigned percentWalls) {
        for (uint8_t& cell : cells) cell = random() % 100 < percentWalls;
        return *this;
    }
    uint8_t& At(int x, int y) { return cells[x + y * width]; }
    bool Contains(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }
    bool IsFree(int x, int y) const { return Contains(x, y) && cells[x + y * width] == 0; }

    /// Has the map show this maze, with its walls blocking.
    astar::AMap& ShowIn(astar::AMap& map) const {
        map.SetMaze(width, height, cells.data());
        map.SetMask(1);
        return map;
    }

    int width;
    int height;
    std::vector<uint8_t> cells;
};
