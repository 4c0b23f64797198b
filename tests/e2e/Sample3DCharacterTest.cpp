// The sample's hero as the 3D character, played by replayed touches: he comes once his model has loaded in the
// background, walks a tapped path round the inn, behind its roof and then in front of it, casts the spell with its
// ring, trail and sparks, and his missile flies to the 3D villager and hits him; a lost context gives the same picture
// back.

#include <fstream>
#include <iostream>
#include <iterator>

#include <gmock/gmock.h>

#include "support/e2e/SamplePlay.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

/// The pictures that the script wrote as raw rows, bottom row first, become PNG files beside them.
void ConvertShots(const std::string& folder, std::initializer_list<const char*> names) {
    // The script's picture() holds rows of this same size, so these numbers have to change
    // together with the surface that the run draws on. One picture is 1280 * 720 * 4 = 3,686,400
    // bytes, four for each pixel.
    constexpr int kWidth = 1280, kHeight = 720;
    for (const char* name : names) {
        // Binary mode keeps bytes that look like line ends as they are. A file that can't be
        // opened reads as an empty string and so falls under the size check below.
        std::ifstream in(folder + "/3d-" + name + ".rgba", std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        // A picture that the script never reached, or wrote only in part, has another size. It
        // fails the test by name, yet the loop goes on, so that the remaining pictures are still
        // converted and can be looked at.
        if (bytes.size() != size_t{kWidth} * kHeight * 4) {
            ADD_FAILURE() << "no picture of " << name;
            continue;
        }
        Frame frame(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // Turns the rows over, since the raw rows start at the bottom and the frame's at
                // the top. The frame's row 0 is read from row 719 of the file, at byte 719 * 1280
                // * 4 = 3,681,280, and its row 719 from byte 0.
                const size_t at = (size_t(kHeight - 1 - y) * kWidth + x) * 4;
                // A char may be signed, so a channel of 200 could be read as -56; the cast brings
                // it back into 0 to 255.
                const auto byte = [&](int i) { return static_cast<uint8_t>(bytes[at + i]); };
                frame.Fill({x, y, x + 1, y + 1}, Rgba{byte(0), byte(1), byte(2), byte(3)});
            }
        }
        frame.SavePng(folder + "/3d-" + name + ".png");
    }
}

// The touches come at fixed frames, while the script waits for what they cause, up to a deadline
// for each step, and prints what it measured. How much of the hero is seen is judged against his
// own count in the open: heroPixels() stops the time, takes a picture with him and one without
// him, and counts what differs. With the time running, water or villagers that moved between the
// two pictures would count as well.
TEST(Sample3DCharacter, WalksRoundTheInnCastsAndHitsAndALostContextGivesTheSamePicture) {
    // The camera keeps the hero at the middle of the screen, (640, 360), and he starts at (1428,
    // 792) of the map. A tap at (880, 120) thus means (1428 + 240, 792 - 240) = (1668, 552),
    // behind the inn. From there (544, 520) means (1668 - 96, 552 + 160) = (1572, 712), in front
    // of it. These are the places that the script compares with, so a change of a tap, the start
    // or the scale changes them too.
    constexpr Point kBehindTheInn{880, 120}, kBeforeTheInn{544, 520}, kSpell{1212, 652};
    const std::string shots = testing::TempDir();
    // A tap's place on the map depends on where the hero stands, so each walk must have ended
    // before the next tap. The script gives the first walk until frame 190 and the second until
    // 285, just before the taps at 195 and 290.
    const std::string input =
        Tap(10, kEnter) + Tap(110, kBehindTheInn) + Tap(195, kBeforeTheInn) + Tap(290, kSpell) + "430 lose-context\n";
    // The raw literal begins with the quote that closes the Lua string of the folder, so shots is
    // set before the rest of the script uses it. In the script, glow() reads the pixels that the
    // last picture() left behind; watchFlight() therefore has to come after a picture() of the
    // same frame, as it does in both waits that call it. The missile's place is projected on the
    // way from the hand, 0, to the target's middle, 1, and counts as half-way between 0.4 and 0.6.
    const HostRun run = Play(kNoServer, "shots = '" + shots + R"lua('
        require("game.settings").set("figure", "walker")

        -- The application hears of each 3D character whose model has come in the background; the hero starts at
        -- (1428, 792), where no villager lives.
        local heroLoaded = false
        require("core.events").on("3DSpriteLoaded", function(sprite)
            local x, y = tolua.cast(sprite, "Zandrel::ISprite"):GetLocationXY()
            if x == 1428 and y == 792 then heroLoaded = true end
        end)

        local function shot(name)
            local file = assert(io.open(shots .. "/3d-" .. name .. ".rgba", "wb"))
            file:write(picture())
            file:close()
        end

        --- Where a point of the map is on the screen; the world is drawn at scale 1.
        local function onScreen(x, y)
            local view = world:GetViewport()
            return x - view.left, y - view.top
        end

        --- Counts the pixels of a box of the screen (top row 0) for which test(r, g, b, r2, g2, b2) holds, the second
        --- colour being that of the other picture, when one is given.
        local function count(image, other, box, test)
            local found = 0
            for y = math.max(0, box[2]), math.min(719, box[4] - 1) do
                local row = (719 - y) * 1280 * 4
                for x = math.max(0, box[1]), math.min(1279, box[3] - 1) do
                    local i = row + x * 4 + 1
                    local r, g, b = image:byte(i, i + 2)
                    local r2, g2, b2
                    if other then r2, g2, b2 = other:byte(i, i + 2) end
                    if test(r, g, b, r2, g2, b2) then found = found + 1 end
                end
            end
            return found
        end

        --- The box in which a figure standing at the map's (x, y) is drawn: it is under 2 metres of 50 pixels tall.
        local function figureBox(x, y)
            local sx, sy = onScreen(x, y)
            return {sx - 60, sy - 120, sx + 60, sy + 20}
        end

        --- The hero's own pixels: those that change when he alone is hidden, with the world's time stopped.
        local function heroPixels()
            engine:SetGameTimeSpeedScale(0)
            coroutine.yield()
            local with = picture()
            hero:SetVisible(false)
            coroutine.yield()
            local without = picture()
            hero:SetVisible(true)
            engine:SetGameTimeSpeedScale(1)
            coroutine.yield()  -- so that the next picture shows him again
            return count(with, without, figureBox(hero:GetLocationXY()),
                         function(r, g, b, r2, g2, b2) return r ~= r2 or g ~= g2 or b ~= b2 end)
        end

        local function walk(deadline, eachStep)
            await("the arrival", deadline, function()
                eachStep(hero:GetLocationXY())
                return not hero:IsMoving()
            end)
            return hero:GetLocationXY()
        end

        --- The middle of the missile's glow is (60, 140, 255), a colour that nothing else in the village has: how many
        --- pixels of the last picture have it, and their mean place on the screen (top row 0).
        local function glow()
            local found, sx, sy = 0, 0, 0
            for i = 0, 1280 * 720 * 4 - 4, 4 do
                local r, g, b = pixels[i], pixels[i + 1], pixels[i + 2]
                if b > 235 and r > 45 and r < 75 and g > 125 and g < 155 then
                    local at = i / 4
                    found, sx, sy = found + 1, sx + at % 1280, sy + 719 - math.floor(at / 1280)
                end
            end
            if found == 0 then return 0 end
            return found, sx / found, sy / found
        end

        --- The spell's light adds much more blue than red to the ground: the ring's colour is (120, 210, 255).
        local function bluish(r, g, b) return b > 150 and b > r + 60 end
        local function magenta(r, g, b) return r > 80 and g < 8 and b > 80 end

        function watch()
            awaitVillage(100)
            require("game.settings").set("names", false)
            local label = require("game.hero").person.label
            if label then label:setVisible(false) end
            local wend
            for _, person in ipairs(require("game.villagers").people) do
                if person.name == "Wend" then wend = person end
            end

            local whole = 0
            await("the hero's model", 108, function()
                whole = heroLoaded and heroPixels() or 0
                return whole > 400
            end)
            shot("load")
            say("he comes", heroLoaded, whole > 400)

            -- The inn stands at (1620, 640), on the straight way. Behind it, only his head shows over the ridge.
            skipTo(110)
            local nearest = math.huge
            local x, y = walk(190, function(x, y) nearest = math.min(nearest, math.abs(x - 1620) + 1.5 * math.abs(y - 640)) end)
            skipTo(frame + 4)  -- back in his standing pose
            local behind = heroPixels()
            shot("behind")
            say("behind", math.abs(x - 1668) <= 24, math.abs(y - 552) <= 16, nearest > 90, behind < whole / 3)

            skipTo(205)
            x, y = walk(285, function() end)
            skipTo(frame + 4)
            local before = heroPixels()
            shot("front")
            say("in front", math.abs(x - 1572) <= 48, math.abs(y - 712) <= 32, before > whole * 2 / 3)

            local hits = {}
            local handler = orvo.LuaAttackHandler.OnHitTarget
            orvo.LuaAttackHandler.OnHitTarget = function(id, unit, action)
                table.insert(hits, {unit = unit, action = action, frame = frame})
                handler(id, unit, action)
            end
            skipTo(299)
            local feet = {onScreen(x, y)}
            local ground = {feet[1] - 110, feet[2] - 130, feet[1] + 110, feet[2] + 60}
            local still = picture()
            local quiet = count(still, nil, ground, bluish)
            local wx, wy = wend.sprite:GetLocationXY()
            say("no flash yet", count(still, nil, figureBox(wx, wy), magenta))

            -- How far along the way from his hand to Wend's middle the missile was first seen about half-way, read from
            -- the picture of each frame until the hit; every frame passes the same game time, however slowly it comes.
            local flight
            local function watchFlight()
                local found, gx, gy = glow()
                if flight or found < 20 then return end
                local hx, hy = onScreen(x, y)
                local tx, ty = onScreen(wend.sprite:GetLocationXY())
                hy, ty = hy - 50, ty - 45  -- a metre up
                local dx, dy = tx - hx, ty - hy
                local along = ((gx - hx) * dx + (gy - hy) * dy) / (dx * dx + dy * dy)
                if along > 0.4 and along < 0.6 then
                    flight = along
                    shot("flight")
                end
            end

            skipTo(301)
            local most = 0
            await("the spell", 340, function()
                most = math.max(most, count(picture(), nil, ground, bluish))
                watchFlight()
                return most > quiet + 1500
            end)
            shot("cast")
            say("cast", most > quiet + 1500, #hits)

            -- The flash is a disc of 10 to 32 pixels' radius (over 300 pixels) over the target's middle.
            local flash, elsewhere = 0, 0
            await("the hit", 410, function()
                local image = picture()
                if #hits == 0 then
                    watchFlight()
                    return false
                end
                wx, wy = wend.sprite:GetLocationXY()
                flash = count(image, nil, figureBox(wx, wy), magenta)
                elsewhere = count(image, nil, {0, 0, 1280, 720}, magenta) - flash
                return flash > 250
            end)
            shot("hit")
            say("flight", flight ~= nil)
            say("hit", #hits, hits[1].action, flash > 250, elsewhere)

            await("the quiet", 430, function()
                return count(picture(), nil, figureBox(wend.sprite:GetLocationXY()), magenta) == 0
            end)
            engine:SetGameTimeSpeedScale(0)
            skipTo(438)
            local frozen = picture()
            skipTo(442)
            await("the same picture", 510, function() return picture() == frozen end)
            shot("restored")
            say("restored")
        end
    )lua",
                             input);
    // This stands before the checks of the printed lines, so that the pictures are there to look
    // at when those fail. The flight's picture is written only when the missile was seen half-way,
    // so its absence is reported here and as "flight false" below.
    ConvertShots(shots, {"load", "behind", "front", "cast", "flight", "hit", "restored"});

    // The lines must match exactly and in order, so one more or one fewer fails as well. The third
    // value after "behind" tells that he went round: on the straight way, where x + y stays 2220,
    // he would pass (1580, 640), which scores 40 against the 90 asked for. "cast true 0" says that
    // the ring was seen before any hit, and the last 0 of the hit's line that no flash was drawn
    // away from the target.
    EXPECT_THAT(run.Lines(),
                ElementsAre("he comes true true", "behind true true true true", "in front true true true",
                            "no flash yet 0", "cast true 0", "flight true", "hit 1 missile_hit true 0", "restored"))
        << run.output;
    // The script puts its own function in the place of OnHitTarget and hands each hit on to the
    // former one. This line is not printed by the script, so it shows that the game's own answer
    // to the hit still took place.
    EXPECT_THAT(run.output, HasSubstr("the missile hit Wend"));
    // Printed on success too, since a look at the pictures tells more than the counts do.
    std::cout << "pictures in " << shots << "\n";
}

}  // namespace
