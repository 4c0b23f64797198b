/*
 * Builds a crowd of sort objects that can grow, shrink or shift by one object between sorts.
 * Places come from a generator with a fixed seed, so the same calls in the same order give the
 * same crowd.
 */
#pragma once

#include <random>
#include <vector>

#include "engine/geometry/RectTopologyList.h"

/// Objects standing at random on a square of ground, for the draw-order sort.
class Crowd {
public:
    Crowd(int count, int side) : mSide(side) {
        for (int i = 0; i < count; ++i) Add();
    }

    void Add() { objects.push_back({mNextId++, nullptr, RandomPlace()}); }
    void RemoveOne() { objects.erase(objects.begin() + Below(static_cast<int>(objects.size()))); }
    void MoveOne() { objects[static_cast<size_t>(Below(static_cast<int>(objects.size())))].rect = RandomPlace(); }

    std::vector<Zandrel::TopologySortBase> objects;

private:
    // The limit must be above 0, so RemoveOne and MoveOne need a crowd that is not empty.
    int Below(int limit) { return static_cast<int>(mRandom() % static_cast<unsigned>(limit)); }

    Zandrel::SortBaseRectType RandomPlace() {
        const Zandrel::CPOINT feet{Below(mSide), Below(mSide)};
        Zandrel::CPOINT ground;
        Zandrel::TransToDiamondRadix(feet.x, feet.y, ground);
        // Below(60) gives 0 to 59, so sides run from 5 to 64.
        const Zandrel::CRECT footprint{0, 0, 5 + Below(60), 5 + Below(60)};
        return {footprint + ground, Zandrel::CRECT(-40, -120, 40, 20) + feet, feet.y};
    }

    std::mt19937 mRandom{7};
    int mSide;
    unsigned mNextId = 1;
};
